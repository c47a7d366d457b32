#pragma once

#include <QDialog>
#include <QPoint>

class DialogContent;
class QLabel;
class QPushButton;

// The frame of every window besides the main one: frameless, application-modal, with a painted
// title strip, a title text and a close button above one content panel. It can be dragged by
// its title only, and closes only while its content is closable.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    // Takes ownership of the content. Deletes itself when closed.
    Dialog(DialogContent* content, const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    DialogContent* content() const { return m_content; }

    // Runs the dialog modally, kept alive for its caller, and returns the result it ended
    // with; 1 (declined) when the loop is left without one because the program quits.
    int run();

public slots:
    // Ends the dialog with result r, unless the content is not closable now.
    void closeDialog(int r);
    void closeDialog();
    // Shows the close button exactly while the content is closable.
    void syncState();
    // Escape and the window system's close go through the same rule as the close button.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DialogContent* m_content = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPoint m_pressPos;
};
