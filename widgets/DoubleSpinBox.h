#pragma once

#include <QDoubleSpinBox>

// A number field that shows values of a thousand and more in the short kilo form (2K, 1K5)
// and reads that form back. One decimal; the value is committed on Enter, focus loss or a
// step, not on every keystroke. Page Up, "+" and "=" step up; Page Down steps down, and so
// does "-" unless the range goes below zero, where it types the minus sign.
class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    void setKiloMode(bool on);
    bool kiloMode() const { return m_kiloMode; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QChar m_kiloSeparator = QLatin1Char('K');
    bool m_kiloMode = true;
};
