#include "widgets/DoubleSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

DoubleSpinBox::DoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setDecimals(1);
    setKeyboardTracking(false);
}

void DoubleSpinBox::changeEvent(QEvent* event)
{
    QDoubleSpinBox::changeEvent(event);
    // The text field is styled on its own, so it no longer takes the box's font by itself; the
    // window ratios reach the shown value only through this.
    if (event->type() == QEvent::FontChange)
        lineEdit()->setFont(font());
}

void DoubleSpinBox::setKiloMode(bool on)
{
    if (on == m_kiloMode)
        return;
    m_kiloMode = on;
    // The shown text follows the new mode at once.
    lineEdit()->setText(textFromValue(value()));
    update();
}

QString DoubleSpinBox::textFromValue(double value) const
{
    if (m_kiloMode && std::abs(value) >= 1000.0) {
        const long long whole = static_cast<long long>(std::trunc(value));
        const long long kilo = whole / 1000;
        const long long hundreds = (std::llabs(whole) % 1000) / 100;
        if (hundreds != 0)
            return QStringLiteral("%1%2%3").arg(kilo).arg(m_kiloSeparator).arg(hundreds);
        return QStringLiteral("%1%2").arg(kilo).arg(m_kiloSeparator);
    }
    QString text = locale().toString(value, 'f', decimals());
    if (std::abs(value) >= 1000.0)
        text.remove(locale().groupSeparator());
    return text;
}

double DoubleSpinBox::valueFromText(const QString& text) const
{
    if (!m_kiloMode || !text.contains(m_kiloSeparator)) {
        QString copy = text;
        int pos = 0;
        if (QDoubleSpinBox::validate(copy, pos) != QValidator::Acceptable)
            return value();   // half-typed or foreign text keeps the value
        return QDoubleSpinBox::valueFromText(text);
    }
    const QStringList parts = text.split(m_kiloSeparator, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return value();
    double numbers[2] = {0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = locale().toDouble(parts.at(i).trimmed(), &ok);
        if (!ok)
            return value();
    }
    double result = std::trunc(numbers[0] * 1000.0);
    if (parts.size() == 2) {
        // The hundreds go the way of the kilo part, so "-1K5" reads back as -1500.
        const double hundreds = numbers[1] * 100.0;
        const bool negative = numbers[0] < 0.0 || parts.at(0).trimmed().startsWith(QLatin1Char('-'));
        result = std::trunc(negative ? result - hundreds : result + hundreds);
    }
    return result;
}

QValidator::State DoubleSpinBox::validate(QString& text, int& pos) const
{
    if (!m_kiloMode)
        return QDoubleSpinBox::validate(text, pos);
    return text.count(m_kiloSeparator) < 2 ? QValidator::Acceptable : QValidator::Invalid;
}

void DoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        stepBy(1);
        event->accept();
        return;
    case Qt::Key_Minus:
        // Where the range goes below zero, "-" starts a negative value.
        if (minimum() < 0.0) {
            QDoubleSpinBox::keyPressEvent(event);
            return;
        }
        stepBy(-1);
        event->accept();
        return;
    case Qt::Key_PageDown:
        stepBy(-1);
        event->accept();
        return;
    default:
        QDoubleSpinBox::keyPressEvent(event);
    }
}
