#include "ui/DevSourceSelector.h"

#include "model/DataManager.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Left to right on screen; the analogue pair is shown low level first.
constexpr int RowOrder[] = {DataManager::LowIn, DataManager::HighIn, DataManager::Spdif, DataManager::Bluetooth,
                            DataManager::Dsd};

} // namespace

DevSourceSelector::DevSourceSelector(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("DevSourceSelector"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    for (int source : RowOrder) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("SourceButton"));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        m_group->addButton(button, source);
        m_buttons << button;
    }
    retranslate();
    resizeContents();
    syncDisplay();
    connect(m_group, &QButtonGroup::idClicked, this, &DevSourceSelector::doBtnClicked);
    connect(&dm, &DataManager::dspParamLoaded, this, &DevSourceSelector::syncDisplay);
    // A source set elsewhere (a scene, a reset) shows here too.
    connect(&dm, &DataManager::sourceChanged, this, &DevSourceSelector::syncDisplay);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &DevSourceSelector::resizeContents);
}

QPushButton* DevSourceSelector::button(int source) const
{
    return qobject_cast<QPushButton*>(m_group->button(source));
}

void DevSourceSelector::doBtnClicked(int source)
{
    m_dm.setInputSource(source);
}

void DevSourceSelector::syncDisplay()
{
    const QSignalBlocker block(m_group);
    if (QPushButton* b = button(m_dm.inputSource()))
        b->setChecked(true);
}

void DevSourceSelector::resizeContents()
{
    setMinimumWidth(UiScale::w(218));
    const QFont font = UiScale::font(10, true);
    for (QPushButton* b : m_buttons) {
        b->setFont(font);
        b->setMinimumHeight(UiScale::h(20));
    }
}

void DevSourceSelector::retranslate()
{
    button(DataManager::HighIn)->setText(tr("HIGH-IN"));
    button(DataManager::LowIn)->setText(tr("LOW-IN"));
    button(DataManager::Bluetooth)->setText(tr("BT"));
    button(DataManager::Spdif)->setText(tr("SPDIF"));
    button(DataManager::Dsd)->setText(tr("DSD"));
}

void DevSourceSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
