#pragma once

#include <QFrame>
#include <QSize>

class QHBoxLayout;
class QPushButton;

// The panel a Dialog hosts. It asks its dialog to close through closeRequest() and tells it
// through stateChanged() when closable() may have changed.
class DialogContent : public QFrame
{
    Q_OBJECT

public:
    explicit DialogContent(QWidget* parent = nullptr);

    // Whether the dialog may be closed now (by the user or by a close request).
    virtual bool closable() const;
    // The dialog's size in design pixels, before the window ratios are applied.
    virtual QSize dialogSize() const;
    // Escape was pressed: true when the content took it as its own Cancel (the dialog then
    // stays); the base leaves it to the close rule.
    virtual bool cancelRequested();

signals:
    void closeRequest(int result);
    void stateChanged();

protected:
    // The dialogs' row of OK and Cancel: both buttons sized alike, centred with a gap between.
    static QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel);
};
