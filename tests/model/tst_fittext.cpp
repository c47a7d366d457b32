// The fit's verdict as the window and tuvo-cli give it: the tolerance it names, the stretches
// outside it, the number forms of each, and the window's words in Chinese.

#include "model/ConfigManger.h"
#include "model/FitText.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using Stretches = std::vector<std::pair<double, double>>;
// Lets the rows carry this type through QVariant. The alias is needed because the comma in the
// pair would split the macro's argument.
Q_DECLARE_METATYPE(Stretches)

namespace {

// Fills in the stretches alone and leaves the other members as constructed, since the verdicts are
// to follow from the stretches.
autoeq::Residual residualOutside(const Stretches& outside)
{
    autoeq::Residual r;
    r.outside = outside;
    return r;
}

} // namespace

class TestFitText : public QObject
{
    Q_OBJECT

private slots:
    // The window's verdict follows the default locale, so it is fixed here; numberForms() changes
    // it and cleanup() puts the system's back.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void verdicts_data()
    {
        QTest::addColumn<Stretches>("outside");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("plain");
        QTest::newRow("within") << Stretches{} << "Within ±1.5 dB." << "within ±1.5 dB";
        QTest::newRow("one stretch") << Stretches{{80.0, 120.0}} << "Not within ±1.5 dB at 80 Hz – 120 Hz."
                                     << "not within ±1.5 dB at 80 Hz – 120 Hz";
        // Ends that read the same are one frequency.
        QTest::newRow("one frequency") << Stretches{{1010.0, 1040.0}} << "Not within ±1.5 dB at 1.0 kHz."
                                       << "not within ±1.5 dB at 1.0 kHz";
        // Both ends choose their unit separately, so 800 Hz – 1.3 kHz mixes them, while 63 to 63
        // shrinks to one frequency.
        QTest::newRow("several, across 1 kHz")
            << Stretches{{63.0, 63.0}, {800.0, 1300.0}, {5000.0, 6300.0}}
            << "Not within ±1.5 dB at 63 Hz, 800 Hz – 1.3 kHz, 5.0 kHz – 6.3 kHz."
            << "not within ±1.5 dB at 63 Hz, 800 Hz – 1.3 kHz, 5.0 kHz – 6.3 kHz";
    }

    void verdicts()
    {
        QFETCH(Stretches, outside);
        QFETCH(QString, window);
        QFETCH(QString, plain);
        const autoeq::Residual r = residualOutside(outside);
        QCOMPARE(fittext::verdict(r), window);
        QCOMPARE(fittext::plainVerdict(r), plain);
    }

    // The window writes numbers as its locale does; the command line always with a point.
    void numberForms()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const autoeq::Residual r = residualOutside({{1200.0, 2500.0}});
        QCOMPARE(fittext::verdict(r), QStringLiteral("Not within ±1,5 dB at 1,2 kHz – 2,5 kHz."));
        QCOMPARE(fittext::plainVerdict(r), QStringLiteral("not within ±1.5 dB at 1.2 kHz – 2.5 kHz"));
        // Without a locale the default one counts, here German; a given locale overrides it.
        QCOMPARE(fittext::hzText(12500.0), QStringLiteral("12,5 kHz"));
        QCOMPARE(fittext::hzText(12500.0, QLocale::c()), QStringLiteral("12.5 kHz"));
    }

    void windowVerdictInChinese()
    {
        QTranslator chinese;
        // A catalogue that does not load ends the test here, before anything is installed.
        QVERIFY(chinese.load(ConfigManger::catalogue(1)));
        QCoreApplication::installTranslator(&chinese);
        const QString within = fittext::verdict(residualOutside({}));
        const QString outside = fittext::verdict(residualOutside({{80.0, 120.0}}));
        const QString plain = fittext::plainVerdict(residualOutside({}));
        // Removed before the comparisons: a failing QCOMPARE returns at once and would leave the
        // translator installed.
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(within, QString::fromUtf8("在 ±1.5 dB 以内。"));
        QCOMPARE(outside, QString::fromUtf8("在 80 Hz – 120 Hz 处超出 ±1.5 dB。"));
        // The command line's text stays English with the Chinese catalogue installed.
        QCOMPARE(plain, QStringLiteral("within ±1.5 dB"));
    }
};

// No windows are needed, but installing a translator takes an application object, which this main
// creates.
QTEST_GUILESS_MAIN(TestFitText)
#include "tst_fittext.moc"
