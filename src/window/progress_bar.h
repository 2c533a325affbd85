#pragma once

#include <QProgressBar>

namespace tablornis {

// ProgressBar1: a bar from 0 to 100 that shows a text of its own.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    // The share done in percent, a real number (33.3... for one of three).
    void setValue(double percent);
    double value() const { return m_value; }

    void setText(const QString &text);
    QString text() const override { return m_text; }

private:
    double m_value = 0;
    QString m_text = QStringLiteral("Progress Bar");
};

} // namespace tablornis
