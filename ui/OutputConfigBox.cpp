/*
 * Draws one channel's box and turns mouse input on it into changes of the model. The role is not
 * stored here: the toggle writes it to the DataManager, and speakerTypeChanged or dspParamLoaded
 * leads back to doSpeakerTypeChanged(), which re-reads it from the channel. The link flag is kept
 * here, and linkStateChanged() reports a change of it. Geometry builds up in order: resizeEvent()
 * sets the link square, placeToggle() the margins around the toggle, and painting then fits the
 * number into the room left of them.
 */
#include "ui/OutputConfigBox.h"

#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "model/OutputChannel.h"
#include "model/SpeakerRoles.h"
#include "ui/ChnTypeCfgMenu.h"
#include "widgets/ComboBox.h"
#include "widgets/UiScale.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Layout margins and toggle font by the number of outputs of the model: the more boxes share
// the strip, the closer the toggle sits to the painted channel number.
struct BoxMetrics {
    int outputs;
    int left;
    int right;
    int toggleFont;
};
// The first row also serves counts that are not listed: a model with 4 outputs would get margins
// of 80 and 5.
constexpr BoxMetrics kMetrics[] = {
    {6, 80, 5, 7},
    {8, 60, 5, 7},
    {10, 40, 2, 7},   // 2 px right, not 0: the toggle would cover the box's border
    {12, 40, 2, 5},
};

const BoxMetrics& metricsFor(int outputs)
{
    for (const BoxMetrics& m : kMetrics) {
        if (m.outputs == outputs)
            return m;
    }
    return kMetrics[0];
}

const QPixmap& linkerPicture(bool on)
{
    // Loaded on the first call and shared by the boxes from then on. A QPixmap needs a running
    // QGuiApplication, which a global would not wait for.
    static const QPixmap off(QStringLiteral(":/images/switch-linker.png"));
    static const QPixmap lit(QStringLiteral(":/images/switch-linker-on.png"));
    return on ? lit : off;
}

QString roleText(int code)
{
    // Looked up at call time, so after a language change the text has to be set again, as
    // retranslate() does.
    return QCoreApplication::translate("OutputConfigBox", SpeakerRoles::role(code).label);
}

} // namespace

OutputConfigBox::OutputConfigBox(DataManager& dm, MementoManager& mementos, OutputChannel* channel, QWidget* parent)
    : QPushButton(parent)
    , m_dm(dm)
    , m_mementos(mementos)
    , m_channel(channel)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCheckable(true);

    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->hide();
    m_speakerBox = new ComboBox(this);
    m_speakerBox->setObjectName(QStringLiteral("SelSpeakerBox"));
    m_speakerBox->setChannel(channel);
    // The strip leaves no room for the list beside the link square; the role menu opens from
    // a right click on the box instead.
    m_speakerBox->hide();
    m_subToggle = new QPushButton(this);
    m_subToggle->setObjectName(QStringLiteral("SelSpeakerBtn"));
    m_subToggle->setText(QStringLiteral("SW CONTROL"));
    m_subToggle->setCheckable(true);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_caption);
    m_layout->addStretch(1);
    m_layout->addWidget(m_speakerBox);
    m_layout->addWidget(m_subToggle);

    // Needs the list and the toggle built above, since it fills in the role as well;
    // resizeContents() at the end likewise needs m_layout.
    retranslate();
    connect(&dm, &DataManager::speakerTypeChanged, this, &OutputConfigBox::doSpeakerTypeChanged);
    connect(&dm, &DataManager::dspParamLoaded, this, &OutputConfigBox::doSpeakerTypeChanged);
    connect(m_subToggle, &QPushButton::clicked, this, &OutputConfigBox::doSelBtnClicked);
    resizeContents();
}

QString OutputConfigBox::numberText(int index)
{
    const int number = index + 1;
    // Index 8 gives number 9 and so "CH09"; index 9 is the first past the limit and gives "CH10".
    return index > 8 ? tr("CH%1").arg(number) : tr("CH0%1").arg(number);
}

void OutputConfigBox::setLinked(bool linked)
{
    // Compares the flag alone, not isLinked(): a checked box still stores and announces a new
    // flag.
    if (linked == m_linked)
        return;
    m_linked = linked;
    emit linkStateChanged();
    update(m_linkRect);
}

void OutputConfigBox::setSubToggleShown(bool shown)
{
    m_subToggle->setVisible(shown);
    if (!shown)
        m_speakerBox->hide();
    placeToggle();
}

void OutputConfigBox::resizeContents()
{
    const BoxMetrics& m = metricsFor(m_dm.outputCount());
    m_speakerBox->setFixedHeight(UiScale::h(15));
    m_subToggle->setFixedHeight(UiScale::h(15));
    m_caption->setFont(UiScale::font(12));
    m_speakerBox->setFont(UiScale::font(5, true));
    m_subToggle->setFont(UiScale::font(m.toggleFont, true));
    placeToggle();
}

void OutputConfigBox::placeToggle()
{
    const BoxMetrics& m = metricsFor(m_dm.outputCount());
    const int right = UiScale::w(m.right);
    int left = UiScale::w(m.left);
    // On a crowded strip the toggle grows to the left until its text fits; the channel
    // number then draws smaller (numberFont()).
    if (m_subToggle->isVisibleTo(this)) {
        const int needed = QFontMetrics(m_subToggle->font()).horizontalAdvance(m_subToggle->text()) + 6;
        // With margins of 40 and 2 on a box 90 wide, a toggle needing 60 gets left = 90 - 2 - 60 =
        // 28. One needing 40 keeps 40, and one needing 100 would give -12 and stops at 0.
        left = qBound(0, width() - right - needed, left);
    }
    m_layout->setContentsMargins(left, 0, right, UiScale::h(6));
}

void OutputConfigBox::retranslate()
{
    if (m_channel)
        m_caption->setText(tr("CH%1").arg(m_channel->index() + 1));
    doSpeakerTypeChanged();
}

void OutputConfigBox::doSpeakerTypeChanged()
{
    const int role = m_channel ? m_channel->speakerType() : SpeakerRoles::NotUsed;
    m_speakerBox->clear();
    m_speakerBox->addItem(roleText(role));
    m_caption->setAlignment(Qt::AlignCenter);
    setToolTip(roleText(role));
    // The check mark merely follows the role here; blocking keeps toggled() from reporting it as a
    // change.
    const QSignalBlocker blocker(m_subToggle);
    m_subToggle->setChecked(SpeakerRoles::isSubwoofer(role));
}

void OutputConfigBox::doSelBtnClicked()
{
    // Switching the toggle selects the channel as well.
    click();
    if (!m_channel)
        return;
    const int chn = m_channel->index();
    // The toggle already has its new state when clicked() arrives. In both branches the crossover
    // is kept before setSpeakerType(), while the channel still has the role it is leaving.
    if (m_subToggle->isChecked()) {
        m_mementos.keepNormalCrossover(chn);
        m_dm.setSpeakerType(chn, SpeakerRoles::Sub1);
        qDebug().noquote() << "SL_Sub1" << m_dm.speakerType(chn);
    } else {
        m_mementos.keepSubCrossover(chn);
        m_dm.setSpeakerType(chn, SpeakerRoles::NotUsed);
        qDebug().noquote() << "SL_NotUsed" << m_dm.speakerType(chn);
    }
}

void OutputConfigBox::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    const int side = height() / 2;
    // With width 100, height 42 and a ratio of 1, side is 21 and the square starts at 100 - 21 - 6
    // = 73.
    const int x1 = int(width() - side - 6 * UiScale::rx());
    m_linkRect = QRect(x1, 0, side, side);
    placeToggle();
}

void OutputConfigBox::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(isChecked() ? Qt::white : Qt::black);
    if (m_channel) {
        const QString text = numberText(m_channel->index());
        painter.setFont(numberFont(text));
        painter.drawText(numberOrigin(), text);
    }
    // Asks isLinked(), not the flag, so the selected box shows the lit square even with its flag
    // off.
    if (!m_linkRect.isEmpty())
        painter.drawPixmap(m_linkRect, linkerPicture(isLinked()));
}

QPoint OutputConfigBox::numberOrigin() const
{
    return QPoint(UiScale::w(2), UiScale::h(28));
}

QFont OutputConfigBox::numberFont(const QString& text) const
{
    // The number keeps clear of the toggle (or the link square) to its right: on a crowded
    // strip a long translation is drawn smaller rather than under the toggle.
    const bool toggleShown = m_subToggle->isVisibleTo(this);
    const int limit = toggleShown ? m_subToggle->geometry().left() : m_linkRect.left();
    const int room = limit - numberOrigin().x() - 2;
    QFont font = UiScale::font(12, true);
    // With the toggle at 40 and the number starting at 2, room is 36. The size falls a pixel at a
    // time and stops at 6, even if the text is still too wide.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void OutputConfigBox::mousePressEvent(QMouseEvent* event)
{
    m_linkPress = false;
    // On a checked box the square acts as part of the button, since that channel is linked
    // whatever its flag says. Elsewhere the press is kept from QPushButton, so changing a link
    // does not select the channel.
    if (event->button() != Qt::LeftButton || isChecked() || !m_linkRect.contains(event->position().toPoint())) {
        QPushButton::mousePressEvent(event);
        return;
    }
    m_linkPress = true;
    m_linked = !m_linked;
    emit linkStateChanged();
    update(m_linkRect);
    event->accept();
}

void OutputConfigBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_linkPress) {
        m_linkPress = false;
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void OutputConfigBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The QPointer turns null once the menu is destroyed; until then a further right click opens
    // no second one.
    if (m_roleMenu || !m_channel)
        return;
    m_roleMenu = new ChnTypeCfgMenu(m_dm, m_channel);
    m_roleMenu->addCopyActions();
    m_roleMenu->popup(event->globalPos());
    event->accept();
}

void OutputConfigBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(event);
}
