#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The link switch of a pair of output channels: the two channel numbers either side of a
// checkable link button. The style sheet keys on the "State" property ("1" linked).
class LinkSwitcher : public QFrame
{
    Q_OBJECT

public:
    explicit LinkSwitcher(QWidget* parent = nullptr);

    void setTexts(const QString& left, const QString& right);
    // Without stateChanged().
    void setLinked(bool linked);
    bool isLinked() const;

    QSize sizeHint() const override;

signals:
    void stateChanged();

public slots:
    void doBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshState();

    QLabel* m_left = nullptr;
    QPushButton* m_button = nullptr;
    QLabel* m_right = nullptr;
};
