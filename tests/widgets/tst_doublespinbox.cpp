/*
 * Sets values, types texts and presses single keys on a DoubleSpinBox, then compares its text, its
 * value and the number of valueChanged signals. Each test or data row gets a new focused field
 * from init(), with a range of -20000 to 20000 that some tests replace. What the user sees is read
 * from the line edit inside the field. Typed text becomes a value only with Return or Enter, so
 * the typing tests check the state before and after that key.
 */
#include "widgets/DoubleSpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The number field with the kilo form: the text it shows, what typed texts read as, which
// texts it refuses, and the keys that step it.
class TestDoubleSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shownText_data();
    void shownText();
    void typedText_data();
    void typedText();
    void twoKiloMarksAreRefused_data();
    void twoKiloMarksAreRefused();
    void steppingKeys_data();
    void steppingKeys();
    void minusTypesTheSignWhereTheRangeGoesBelowZero();
    void typingCommitsOnlyOnEnter();

private:
    // The line edit belongs to the spin box, so the pointer is valid only until cleanup() destroys
    // the field.
    QLineEdit* edit() const { return m_box->findChild<QLineEdit*>(); }
    QString shown() const { return edit()->text(); }
    std::unique_ptr<DoubleSpinBox> m_box;
};

void TestDoubleSpinBox::initTestCase()
{
    // Set before any field exists, because the tests type and expect a decimal point, as in
    // "1.5K".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestDoubleSpinBox::init()
{
    m_box = std::make_unique<DoubleSpinBox>();
    // A QDoubleSpinBox starts with a range of 0 to 99.99, which would clamp nearly every value
    // used here.
    m_box->setRange(-20000, 20000);
    m_box->show();
    m_box->setFocus();
}

void TestDoubleSpinBox::cleanup()
{
    m_box.reset();
}

void TestDoubleSpinBox::shownText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("kilo");
    QTest::addColumn<QString>("text");
    QTest::newRow("999") << 999.0 << true << "999.0";
    QTest::newRow("1000") << 1000.0 << true << "1K";
    QTest::newRow("1500") << 1500.0 << true << "1K5";
    // Hundreds are cut off, not rounded: 1550 has five whole hundreds above the thousand and shows
    // 1K5, and 1099 has none and shows 1K.
    QTest::newRow("1550") << 1550.0 << true << "1K5";
    QTest::newRow("1099") << 1099.0 << true << "1K";
    QTest::newRow("-1500") << -1500.0 << true << "-1K5";
    QTest::newRow("-999") << -999.0 << true << "-999.0";
    QTest::newRow("12500") << 12500.0 << true << "12K5";
    QTest::newRow("20000") << 20000.0 << true << "20K";
    QTest::newRow("kilo off, 1500") << 1500.0 << false << "1500.0";
    QTest::newRow("kilo off, 12500") << 12500.0 << false << "12500.0";
}

void TestDoubleSpinBox::shownText()
{
    QFETCH(double, value);
    QFETCH(bool, kilo);
    m_box->setKiloMode(kilo);
    m_box->setValue(value);
    QTEST(shown(), "text");
}

void TestDoubleSpinBox::typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    // The field holds 700 before each entry.
    QTest::newRow("1K5") << "1K5" << 1500.0;
    QTest::newRow("1.5K") << "1.5K" << 1500.0;
    QTest::newRow("2K") << "2K" << 2000.0;
    QTest::newRow("12K5") << "12K5" << 12500.0;
    QTest::newRow("-1K5 reads back as shown") << "-1K5" << -1500.0;
    QTest::newRow("plain number") << "250" << 250.0;
    QTest::newRow("letters before K keep the value") << "xK5" << 700.0;
    QTest::newRow("letters after K keep the value") << "1Kx" << 700.0;
    QTest::newRow("K alone keeps the value") << "K" << 700.0;
    // 30K reads as 30000, and the upper end of the range brings it down to 20000.
    QTest::newRow("past the range is clamped") << "30K" << 20000.0;
}

void TestDoubleSpinBox::typedText()
{
    QFETCH(QString, typed);
    // The value that the rows with unreadable text expect to find again. Kilo mode is not set
    // here, so the K rows rely on a new field starting with it on.
    m_box->setValue(700);
    edit()->selectAll();
    if (typed.startsWith(QLatin1Char('-')))
        edit()->setText(typed);   // the minus key steps the field, so a pasted text
    else
        QTest::keyClicks(m_box.get(), typed);
    // The entry must stand as typed until Return; "1.5K" is not rewritten as 1K5 on the way.
    QCOMPARE(shown(), typed);
    QTest::keyClick(m_box.get(), Qt::Key_Return);
    QTEST(m_box->value(), "value");
}

void TestDoubleSpinBox::twoKiloMarksAreRefused_data()
{
    QTest::addColumn<bool>("kilo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("one K") << true << "1K5" << int(QValidator::Acceptable);
    QTest::newRow("two K") << true << "1K5K" << int(QValidator::Invalid);
    QTest::newRow("KK") << true << "KK" << int(QValidator::Invalid);
    QTest::newRow("kilo off, K") << false << "1K" << int(QValidator::Invalid);
}

void TestDoubleSpinBox::twoKiloMarksAreRefused()
{
    QFETCH(bool, kilo);
    QFETCH(QString, text);
    m_box->setKiloMode(kilo);
    // validate() takes text and cursor position by reference, so both must be variables.
    int pos = text.size();
    QTEST(int(m_box->validate(text, pos)), "state");
}

void TestDoubleSpinBox::steppingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 10.5;
    QTest::newRow("+") << int(Qt::Key_Plus) << 10.5;
    QTest::newRow("=") << int(Qt::Key_Equal) << 10.5;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 9.5;
    QTest::newRow("- steps where the range stays at zero or above") << int(Qt::Key_Minus) << 9.5;
    QTest::newRow("Up") << int(Qt::Key_Up) << 10.5;
}

void TestDoubleSpinBox::steppingKeys()
{
    QFETCH(int, key);
    QFETCH(double, expected);
    // With no negative values in range, minus has no sign to type and steps down instead: 10 - 0.5
    // = 9.5.
    m_box->setRange(0, 20000);
    m_box->setSingleStep(0.5);
    m_box->setValue(10);
    QSignalSpy spy(m_box.get(), &QDoubleSpinBox::valueChanged);
    QTest::keyClick(m_box.get(), Qt::Key(key));
    QTEST(m_box->value(), "expected");
    QCOMPARE(spy.count(), 1);
}

void TestDoubleSpinBox::minusTypesTheSignWhereTheRangeGoesBelowZero()
{
    // Here the range goes below zero, so the same key must start a number.
    m_box->setRange(-40, 0);
    m_box->setKiloMode(false);
    m_box->setValue(0);
    QSignalSpy spy(m_box.get(), &QDoubleSpinBox::valueChanged);
    edit()->selectAll();
    QTest::keyClicks(m_box.get(), "-12.5");
    QCOMPARE(edit()->text(), QStringLiteral("-12.5"));
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(m_box.get(), Qt::Key_Enter);
    QCOMPARE(m_box->value(), -12.5);
    QCOMPARE(spy.count(), 1);
}

void TestDoubleSpinBox::typingCommitsOnlyOnEnter()
{
    m_box->setValue(700);
    QSignalSpy spy(m_box.get(), &QDoubleSpinBox::valueChanged);
    edit()->selectAll();
    QTest::keyClicks(m_box.get(), "123");
    // Reporting every keystroke would have given signals for 1, 12 and 123; only Enter may send
    // one, carrying 123.
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(m_box.get(), Qt::Key_Enter);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 123.0);
}

QTEST_MAIN(TestDoubleSpinBox)
#include "tst_doublespinbox.moc"
