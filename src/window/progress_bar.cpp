#include "progress_bar.h"

namespace tablornis {

namespace {
// With 100 steps per percent, 33.33% becomes 3333 steps.
constexpr int stepsPerPercent = 100; // the bar itself counts in whole steps
}

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setObjectName(QStringLiteral("ProgressBar1"));
    // The range of 10000 steps keeps two decimals of the percentage.
    QProgressBar::setRange(0, 100 * stepsPerPercent);
    QProgressBar::setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void ProgressBar::setValue(double percent)
{
    m_value = percent;
    // The bar is clamped: 120% shows as 10000 steps, while value() still returns 120.
    QProgressBar::setValue(qBound(0, qRound(percent * stepsPerPercent), 100 * stepsPerPercent));
}

void ProgressBar::setText(const QString &text)
{
    m_text = text;
    // text() is overridden, so a repaint is needed to show the new text.
    update();
}

} // namespace tablornis
