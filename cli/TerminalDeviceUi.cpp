#include "cli/TerminalDeviceUi.h"

#include "cli/Terminal.h"

TerminalDeviceUi::TerminalDeviceUi(bool assumeYes, bool verbose)
    : m_assumeYes(assumeYes)
    , m_verbose(verbose)
{
}

void TerminalDeviceUi::showMsg(const QString& text, const QString&, bool)
{
    // Transfer progress arrives here too, as "Reading ... 45%": the progress line shows it.
    if (text.endsWith(QLatin1Char('%')))
        return;
    if (m_verbose)
        terminal::err(QStringLiteral("notice: ") + text);
}

bool TerminalDeviceUi::confirm(const QString& question)
{
    return m_assumeYes || terminal::askYesNo(question);
}
