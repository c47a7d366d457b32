#include "app/SelectDevPanel.h"

#include "app/DevManager.h"
#include "device/ProcessorModels.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <iterator>

namespace {

SelectDevPanel* g_selectDevPanel = nullptr;

// Left edges of the pictures; which model each shows comes from the model table (the third
// and fourth pictures are not in model-type order).
constexpr int kPositionLeft[] = {38, 282, 525, 770};
constexpr int kPictureWidth = 209; // right edges 247, 491, 734, 979 inclusive
static_assert(std::size(kPositionLeft) == ModelPanelPlaces, "a picture for each place the model table offers");

} // namespace

SelectDevPanel* SelectDevPanel::instance()
{
    return g_selectDevPanel;
}

int SelectDevPanel::typeAtPosition(int position)
{
    const ProcessorModel* model = processorModelAtPosition(position);
    return model ? model->type : -1;
}

SelectDevPanel::SelectDevPanel(DevManager& devices)
    : QWidget(nullptr)
    , m_devices(&devices)
{
    if (!g_selectDevPanel)
        g_selectDevPanel = this;
    // A close from the window system (Alt+F4) ends the choice like the close button does.
    setAttribute(Qt::WA_DeleteOnClose);

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("SelectDevCloseBtn"));
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: none;border-image: url(:/images/window-close.png);}"
        "QPushButton:hover{background-color: rgb(175, 10, 10);}"));
    // Acts on press, not on release.
    connect(m_closeBtn, &QPushButton::pressed, this, &SelectDevPanel::doCloseBtnClicked);

    resize(1012, 760);
    // Frameless windows are not placed by every window manager: start in the screen's middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + qMax(0, (area.width() - width()) / 2), area.top() + qMax(0, (area.height() - height()) / 2));
    }
    setMouseTracking(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_background.load(QStringLiteral(":src/Qrcs/selDevImg/chooseBg.jpg"));

    QPalette labelPalette;
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    QFont labelFont;
    labelFont.setFamily(QStringLiteral("simhei"));
    labelFont.setPixelSize(25);
    for (int position = 0; position < ModelPanelPlaces; ++position) {
        const ProcessorModel* model = processorModelAtPosition(position);
        auto* label = new QLabel(model ? QString::fromLatin1(model->name) : QString(), this);
        label->setAlignment(Qt::AlignCenter);
        label->setPalette(labelPalette);
        label->setFont(labelFont);
        // Moves over a label still reach the panel, which keeps the cursor right.
        label->setMouseTracking(true);
        m_labels.append(label);
    }
    for (int left : kPositionLeft)
        m_modelRects.append(QRect(QPoint(left, 554), QPoint(left + kPictureWidth, 675)));
}

SelectDevPanel::~SelectDevPanel()
{
    if (g_selectDevPanel == this)
        g_selectDevPanel = nullptr;
}

void SelectDevPanel::doCloseBtnClicked()
{
    // Called from inside the button's press handler: the panel (and the button) go once that
    // handler has returned.
    hide();
    deleteLater();
    QApplication::quit();
}

void SelectDevPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_titleRect = QRect(QPoint(0, 0), QPoint(w - 1, 29));
    m_closeBtn->setGeometry(w - 50, 2, 25, 25);
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setGeometry(QRect(QPoint(kPositionLeft[i], 490), QPoint(kPositionLeft[i] + kPictureWidth, 524)));
}

void SelectDevPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        painter.drawImage(QPoint(0, 0), m_background);
    painter.fillRect(m_titleRect, QColor(15, 15, 15));
}

int SelectDevPanel::positionAt(const QPoint& pos) const
{
    for (int i = 0; i < m_modelRects.size(); ++i) {
        if (m_modelRects[i].contains(pos))
            return i;
    }
    return -1;
}

void SelectDevPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int position = positionAt(pos);
    if (position >= 0) {
        // The model choice builds and shows the main window before this panel goes; the
        // panel is deleted once its own press handler has returned.
        if (m_devices)
            m_devices->setDevType(typeAtPosition(position));
        hide();
        deleteLater();
        return;
    }
    if (m_titleRect.contains(pos)) {
        m_dragging = true;
        m_pressGlobal = event->globalPosition().toPoint();
        m_dragOffset = frameGeometry().topLeft() - m_pressGlobal;
    }
}

void SelectDevPanel::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(positionAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_dragging)
        move(event->globalPosition().toPoint() + m_dragOffset);
}

void SelectDevPanel::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    m_pressGlobal = QPoint();
}
