/*
 * Holds one set of ratios and a font for the process, and signals only real ratio changes.
 */
#include "widgets/ScaleService.h"

ScaleService* ScaleService::instance()
{
    static ScaleService service;
    return &service;
}

void ScaleService::setWindowRatio(double width, double height, double min)
{
    if (width == m_widthRatio && height == m_heightRatio && min == m_minRatio)
        return;
    m_widthRatio = width;
    m_heightRatio = height;
    m_minRatio = min;
    // Emitted after all three are stored, so slots never read a mixed set.
    emit windowRatioChanged();
}

void ScaleService::reset()
{
    // Reset first, so slots of the signal already see the default font.
    m_baseFont = QFont();
    setWindowRatio(1.0, 1.0, 1.0);
}
