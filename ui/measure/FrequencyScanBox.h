#pragma once

#include "model/OutputChannel.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

class OutputChannel;
class QPushButton;

// One output channel's row beside the measurement display: its number, a "Start" button
// that sweeps the channel, an "EQ" button that opens the equalisation from its measurement,
// and a dot in the channel's colour. Without a channel it shows the buttons only, and they do
// nothing.
class FrequencyScanBox : public QFrame
{
    Q_OBJECT

public:
    explicit FrequencyScanBox(QWidget* parent = nullptr);

    void setChannel(OutputChannel* channel);
    OutputChannel* channel() const { return m_channel; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* eqButton() const { return m_eq; }
    const QRect& labelRect() const { return m_labelRect; }
    const QRect& dotRect() const { return m_dotRect; }

signals:
    void startClicked();
    void eqClicked();

public slots:
    void resizeContents();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitButtonFont();

    QPointer<OutputChannel> m_channel;
    QPushButton* m_start;
    QPushButton* m_eq;
    QRect m_labelRect;
    QRect m_dotRect;
    QRect m_buttonRect;
};
