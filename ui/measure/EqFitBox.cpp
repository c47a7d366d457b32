/*
 * Takes one channel from its measurement to fitted equaliser bands and a check of the outcome. The
 * steps build on each other: fit() computes the bands and sets a preview, apply() writes them, and
 * measureAgain() sweeps and compares the new curve with the target. m_fitted and m_applied record
 * how far this has come, and syncControls() enables the buttons from them and from the
 * measurement. The measurement itself stays in DataManager and is fetched anew for each use; its
 * change signal refreshes what is shown here.
 */
#include "ui/measure/EqFitBox.h"

#include "eq/EQDisplayPanel.h"
#include "model/DataManager.h"
#include "model/FitText.h"
#include "model/TuneText.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"
#include "widgets/UiScale.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The values are the item indexes of the target combo box, so the order of its items must match.
enum TargetChoice { FlatTarget = 0, CarTarget = 1, FileTarget = 2 };
// 1/N octave; 0 leaves the measurement as it is.
constexpr int SmoothingChoices[] = {3, 6, 12, 0};
// A larger file is refused by its size, before its content is read into memory.
constexpr qint64 MaxTargetBytes = 1024 * 1024;

} // namespace

EqFitBox::EqFitBox(DataManager& data, ConfigManger& config, int chn, const QVector<int>& linked, QWidget* parent)
    : DialogContent(parent)
    , m_dm(data)
    , m_chn(chn)
    , m_linkedChannels(linked)
{
    const DataManager* dm = &m_dm;
    // Only the frequency range is taken from these into the controls; settings() asks for the
    // channel's settings again and lays the controls over them.
    const autoeq::Settings defaults = dm ? dm->fitSettings(chn) : autoeq::Settings();
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(UiScale::font(12));
        return l;
    };
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFont(UiScale::font(12));
        b->setMinimumHeight(UiScale::h(24));
        return b;
    };

    m_measurement = label("Measurement");
    m_measurement->setWordWrap(true);
    m_addPosition = button("AddPosition");
    m_clear = button("Clear");

    m_targetLabel = label("TargetLabel");
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("Target"));
    m_target->setFont(UiScale::font(12));
    // Three empty items, so that the indexes exist when retranslate() sets their texts;
    // setItemText() adds no items.
    m_target->addItems({QString(), QString(), QString()});
    m_bassLabel = label("BassLabel");
    m_bass = new QDoubleSpinBox(this);
    m_bass->setObjectName(QStringLiteral("BassRise"));
    m_bass->setRange(0.0, 12.0);
    m_bass->setSingleStep(0.5);
    m_bass->setDecimals(1);
    m_bass->setSuffix(QStringLiteral(" dB"));
    m_bass->setValue(eqtarget::CarBassRiseDb);
    m_trebleLabel = label("TrebleLabel");
    m_treble = new QDoubleSpinBox(this);
    m_treble->setObjectName(QStringLiteral("TrebleFall"));
    m_treble->setRange(0.0, 12.0);
    m_treble->setSingleStep(0.5);
    m_treble->setDecimals(1);
    m_treble->setSuffix(QStringLiteral(" dB"));
    m_treble->setValue(eqtarget::CarTrebleFallDb);

    m_boostLabel = label("BoostLabel");
    m_maxBoost = new QDoubleSpinBox(this);
    m_maxBoost->setObjectName(QStringLiteral("MaxBoost"));
    m_maxBoost->setRange(0.0, 12.0);
    m_maxBoost->setSingleStep(0.5);
    m_maxBoost->setDecimals(1);
    m_maxBoost->setSuffix(QStringLiteral(" dB"));
    m_maxBoost->setValue(autoeq::DefaultMaxBoostDb);
    m_rangeLabel = label("RangeLabel");
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("From"));
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("To"));
    for (QSpinBox* box : {m_from, m_to}) {
        box->setRange(20, 20000);
        box->setSuffix(QStringLiteral(" Hz"));
        box->setFont(UiScale::font(12));
    }
    // The fraction is cut off, and the spin box holds the value within its 20 to 20000 Hz.
    m_from->setValue(int(defaults.fromHz));
    m_to->setValue(int(defaults.toHz));
    m_smoothingLabel = label("SmoothingLabel");
    m_smoothing = new QComboBox(this);
    m_smoothing->setObjectName(QStringLiteral("Smoothing"));
    m_smoothing->setFont(UiScale::font(12));
    // One empty item for each entry of SmoothingChoices; an item's index is what settings() looks
    // the value up by.
    for (int i = 0; i < int(std::size(SmoothingChoices)); ++i)
        m_smoothing->addItem(QString());
    // Index 1 is the entry 6, so smoothing starts at 1/6 octave.
    m_smoothing->setCurrentIndex(1);
    for (QDoubleSpinBox* box : {m_bass, m_treble, m_maxBoost})
        box->setFont(UiScale::font(12));

    m_linked = new QCheckBox(this);
    m_linked->setObjectName(QStringLiteral("Linked"));
    m_linked->setFont(UiScale::font(12));
    // With fewer than two channels in the list there is nothing to choose. apply() tests the size
    // again before it uses the tick.
    m_linked->setVisible(m_linkedChannels.size() > 1);

    m_result = label("Result");
    m_result->setWordWrap(true);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_fitBtn = button("Fit");
    m_applyBtn = button("Apply");
    m_againBtn = button("MeasureAgain");
    m_closeBtn = button("Close");

    m_display = new EQDisplayPanel(data, config, this);
    // One switch per output, all off but this channel's. A channel outside the range leaves them
    // all off instead of writing past the end.
    QVector<bool> shown(dm ? dm->outputCount() : 0, false);
    if (chn >= 0 && chn < shown.size())
        shown[chn] = true;
    m_display->setSwitchesState(shown);
    m_display->setMeasurementShown(true);
    m_display->setMinimumSize(UiScale::w(1060), UiScale::h(300));

    // The display across the whole width (its axis needs it), the settings in three columns
    // under it: the measurement, the target, the limits.
    auto* measured = new QVBoxLayout;
    measured->setSpacing(UiScale::h(6));
    measured->addWidget(m_measurement);
    auto* positions = new QHBoxLayout;
    positions->addWidget(m_addPosition);
    positions->addWidget(m_clear);
    measured->addLayout(positions);
    // The result gets the spare height of its column, as its text grows by a line for each
    // cancellation found.
    measured->addWidget(m_result, 1);

    auto* aim = new QGridLayout;
    aim->setHorizontalSpacing(UiScale::w(8));
    aim->setVerticalSpacing(UiScale::h(6));
    aim->addWidget(m_targetLabel, 0, 0);
    aim->addWidget(m_target, 0, 1);
    aim->addWidget(m_bassLabel, 1, 0);
    aim->addWidget(m_bass, 1, 1);
    aim->addWidget(m_trebleLabel, 2, 0);
    aim->addWidget(m_treble, 2, 1);
    aim->setRowStretch(3, 1);

    auto* limits = new QGridLayout;
    limits->setHorizontalSpacing(UiScale::w(8));
    limits->setVerticalSpacing(UiScale::h(6));
    limits->addWidget(m_boostLabel, 0, 0);
    limits->addWidget(m_maxBoost, 0, 1);
    limits->addWidget(m_rangeLabel, 1, 0);
    limits->addWidget(m_from, 1, 1);
    limits->addWidget(m_to, 1, 2);
    limits->addWidget(m_smoothingLabel, 2, 0);
    limits->addWidget(m_smoothing, 2, 1, 1, 2);
    limits->addWidget(m_linked, 3, 0, 1, 3);
    limits->setRowStretch(4, 1);

    auto* settingsRow = new QHBoxLayout;
    settingsRow->setSpacing(UiScale::w(24));
    settingsRow->addLayout(measured, 5);
    settingsRow->addLayout(aim, 3);
    settingsRow->addLayout(limits, 4);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(UiScale::w(10));
    buttons->addStretch();
    for (QPushButton* b : {m_fitBtn, m_applyBtn, m_againBtn, m_closeBtn}) {
        b->setMinimumWidth(UiScale::w(120));
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(6), UiScale::w(16), UiScale::h(12));
    layout->setSpacing(UiScale::h(10));
    layout->addWidget(m_display, 1);
    layout->addLayout(settingsRow);
    layout->addLayout(buttons);

    connect(m_addPosition, &QPushButton::clicked, this, &EqFitBox::addPosition);
    // Nothing is refreshed here: the texts and buttons follow when DataManager reports the
    // channel's measurement as changed.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_dm.clearMeasurement(m_chn);
    });
    connect(m_fitBtn, &QPushButton::clicked, this, &EqFitBox::fit);
    connect(m_applyBtn, &QPushButton::clicked, this, &EqFitBox::apply);
    connect(m_againBtn, &QPushButton::clicked, this, &EqFitBox::measureAgain);
    connect(m_closeBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
    // activated comes only from the user's choice, not from setCurrentIndex(), so the index
    // changes made in code below do not open the file dialog again. It also comes when the current
    // item is picked once more, which lets the user load another file.
    connect(m_target, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index != FileTarget)
            return syncControls();
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), tr("Choose a target curve ..."),
                                                          QString(), tr("Target curves (*.txt *.csv);;All files (*)"));
        // By now the combo box already stands on the file item. After a cancel or a file that was
        // refused, it goes back to Flat if no file was loaded before; otherwise it stays, and the
        // earlier file remains the target.
        if (path.isEmpty() || !chooseTargetFile(path))
            m_target->setCurrentIndex(m_fileTarget.name.isEmpty() ? FlatTarget : FileTarget);
        syncControls();
    });
    if (dm)
        connect(dm, &DataManager::measurementChanged, this, [this](int c) {
            // The signal reports the channel that changed; the others do not concern this box.
            if (c == m_chn)
                showMeasurement();
        });
    retranslate();
    // Comes last because it ends in syncControls(), which sets the state of nearly all the
    // controls made above.
    showMeasurement();
}

EqFitBox::~EqFitBox()
{
    // The preview is held by DataManager, not by this box, and would stay there after closing.
    m_dm.clearFitPreview();
}

void EqFitBox::open(DataManager& dm, ConfigManger& config, int chn, const QVector<int>& linked)
{
    auto* content = new EqFitBox(dm, config, chn, linked);
    Dialog dialog(content, content->title());
    // The dialog's result is not used: each button has already done its work by the time the box
    // closes.
    dialog.run();
}

QSize EqFitBox::dialogSize() const
{
    return QSize(1100, 680);
}

QString EqFitBox::title() const
{
    return tr("EQ from the measurement: CH%1").arg(m_chn + 1);
}

eqtarget::Target EqFitBox::target() const
{
    switch (m_target->currentIndex()) {
    case CarTarget:
        return eqtarget::car(m_bass->value(), m_treble->value());
    case FileTarget:
        // The name tells whether a file was loaded. The file item can be current without one, as
        // while the file dialog is open for the first time; the target is flat then.
        if (!m_fileTarget.name.isEmpty())
            return m_fileTarget;
        break;
    default:
        break;
    }
    return eqtarget::flat();
}

autoeq::Settings EqFitBox::settings() const
{
    const DataManager* dm = &m_dm;
    // Starts from the channel's own settings, so that fields without a control here keep their
    // values.
    autoeq::Settings s = dm ? dm->fitSettings(m_chn) : autoeq::Settings();
    // The two boxes do not limit each other, so the range is put in order here: from 5000 to 200
    // is read as 200 to 5000.
    s.fromHz = std::min(m_from->value(), m_to->value());
    s.toHz = std::max(m_from->value(), m_to->value());
    s.maxBoostDb = m_maxBoost->value();
    // A combo box without a current item reports -1; the clamp turns that into 0, so the lookup
    // stays inside the array. Index 2 gives 12, for 1/12 octave.
    s.smoothing = SmoothingChoices[std::clamp(m_smoothing->currentIndex(), 0, int(std::size(SmoothingChoices)) - 1)];
    return s;
}

bool EqFitBox::chooseTargetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTargetBytes) {
        MsgBox::showMsg(tr("%1 cannot be read.").arg(QFileInfo(path).fileName()));
        return false;
    }
    const eqtarget::Parsed parsed = eqtarget::parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
    // Leaves before m_fileTarget is assigned, so a file that does not parse cannot replace the one
    // loaded before.
    if (!parsed.error.isEmpty()) {
        MsgBox::showMsg(parsed.error);
        return false;
    }
    m_fileTarget = parsed.target;
    // Needed because this method can also be called directly, without the combo box having been
    // used.
    m_target->setCurrentIndex(FileTarget);
    // Puts the name of the loaded file in place of the combo box's general file entry.
    retranslate();
    syncControls();
    return true;
}

void EqFitBox::addPosition()
{
    DataManager* dm = &m_dm;
    if (!dm)
        return;
    // The box may be destroyed before the sweep returns. The guarded pointer is null then, and no
    // member may be touched any more; m_chn is therefore read before the check, not after it.
    const QPointer<EqFitBox> self(this);
    const bool ok = dm->addMeasurementPosition(m_chn);
    if (!self)
        return;
    if (!ok)
        m_result->setText(tr("The sweep did not end complete: the measurement is as it was."));
    // Runs after a failure too; it rewrites the measurement's text and the buttons but leaves the
    // message in m_result alone.
    showMeasurement();
}

void EqFitBox::fit()
{
    const DataManager* dm = &m_dm;
    // The button is off without a measurement, but the method is public and can be called without
    // it.
    if (!dm || dm->measurement(m_chn).isEmpty())
        return;
    m_fit = autoeq::fit(dm->measurement(m_chn).points(), dm->channelElements(m_chn), target(), settings());
    m_fitted = true;
    // These bands are not written yet, so "Measure again" is off until apply() has run.
    m_applied = false;
    // The verdict belonged to the fit before; retranslate() would otherwise append it to the new
    // one.
    m_measured.clear();
    m_dm.setFitPreview(m_chn, m_fit);
    m_result->setText(fitText());
    syncControls();
}

void EqFitBox::apply()
{
    DataManager* dm = &m_dm;
    if (!dm || !m_fitted)
        return;
    // With channels 0 and 1 linked and the box ticked, both get the bands; without the tick only
    // m_chn does.
    const QVector<int> channels = m_linked->isChecked() && m_linkedChannels.size() > 1 ? m_linkedChannels : QVector<int>{m_chn};
    // If the write is refused, m_applied and the text shown stay as they were.
    if (!dm->applyFittedBands(channels, m_fit.bands))
        return;
    m_applied = true;
    m_result->setText(fitText() + QStringLiteral("\n\n") + tr("Written to %1. Measure again to see how close it came.").arg(tunetext::channelList(channels)));
    syncControls();
}

void EqFitBox::measureAgain()
{
    DataManager* dm = &m_dm;
    if (!dm)
        return;
    const QPointer<EqFitBox> self(this);
    // The result is looked at only if the sweep started and returned true, and a sweep with fewer
    // than PointCount points counts as failed. The guard is the same as in addPosition().
    const bool ok = dm->startFreqSweep(m_chn) && dm->sweepResult(m_chn).received >= SweepCurve::PointCount;
    if (!self)
        return;
    if (!ok) {
        m_result->setText(tr("The sweep did not end complete: the measurement is as it was."));
        return;
    }
    // The target and settings are read from the controls as they stand now, while the dips are
    // those of the last fit.
    const autoeq::Residual r = autoeq::residual(dm->measurement(m_chn).points(), dm->channelElements(m_chn), target(),
                                                settings(), m_fit.dips);
    // Kept in a member, so that retranslate() can put it below the fit's figures again.
    m_measured = verdictText(r);
    m_result->setText(fitText() + QStringLiteral("\n\n") + m_measured);
    showMeasurement();
}

QString EqFitBox::fitText() const
{
    if (!m_fitted)
        return QString();
    QStringList lines;
    // The three figures go into one arg() call, which fills their places together.
    lines << tr("%1 bands. Predicted: RMS %2 dB, largest %3 dB (before: RMS %4 dB).")
                 .arg(m_fit.bandsUsed)
                 .arg(QLocale().toString(m_fit.after.rmsDb, 'f', 2), QLocale().toString(m_fit.after.maxDb, 'f', 2),
                      QLocale().toString(m_fit.before.rmsDb, 'f', 2));
    for (const autoeq::Dip& d : m_fit.dips)
        lines << tr("A cancellation at %1 (%2 dB deep) is left alone: boost cannot fill it.")
                     .arg(fittext::hzText(d.hz), QLocale().toString(d.depthDb, 'f', 1));
    return lines.join(QLatin1Char('\n'));
}

QString EqFitBox::verdictText(const autoeq::Residual& r) const
{
    const QString figures = tr("Measured again: RMS %1 dB, largest %2 dB at %3.")
                                .arg(QLocale().toString(r.rmsDb, 'f', 2), QLocale().toString(r.maxDb, 'f', 2),
                                     fittext::hzText(r.maxAtHz));
    return figures + QLatin1Char(' ') + fittext::verdict(r);
}

void EqFitBox::showMeasurement()
{
    const DataManager* dm = &m_dm;
    const ChannelMeasurement m = dm ? dm->measurement(m_chn) : ChannelMeasurement();
    // A measurement with a source is described by that source; only one without it is described by
    // its microphone positions and time.
    if (m.isEmpty())
        m_measurement->setText(tr("No measurement yet: Add position sweeps the channel."));
    else if (!m.source.isEmpty())
        m_measurement->setText(tr("Measurement read from %1.").arg(m.source));
    else
        m_measurement->setText(tr("Measurement: %1 microphone position(s), the last at %2.")
                                   .arg(m.positions.size())
                                   .arg(QLocale().toString(m.time.time(), QLocale::ShortFormat)));
    syncControls();
}

void EqFitBox::syncControls()
{
    const DataManager* dm = &m_dm;
    const ChannelMeasurement m = dm ? dm->measurement(m_chn) : ChannelMeasurement();
    const bool car = m_target->currentIndex() == CarTarget;
    // The casts give the list one element type, as labels and spin boxes share only the base
    // class. The four are shown for the car target alone, the one target that reads them.
    for (QWidget* w : {static_cast<QWidget*>(m_bassLabel), static_cast<QWidget*>(m_bass),
                       static_cast<QWidget*>(m_trebleLabel), static_cast<QWidget*>(m_treble)})
        w->setVisible(car);
    // The limit on positions counts only for a measurement without a source. An empty one has no
    // source and no positions, so the button is on.
    m_addPosition->setEnabled(m.source.isEmpty() ? m.positions.size() < ChannelMeasurement::MaxPositions : true);
    m_clear->setEnabled(!m.isEmpty());
    m_fitBtn->setEnabled(!m.isEmpty());
    // Once set, m_fitted stays set for the life of the box, so the last fit can still be applied
    // after the measurement was cleared.
    m_applyBtn->setEnabled(m_fitted);
    m_againBtn->setEnabled(m_applied);
}

void EqFitBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The measurement's text is composed from its state, which retranslate() does not do, so
        // it is written again here.
        showMeasurement();
    }
    DialogContent::changeEvent(event);
}

void EqFitBox::retranslate()
{
    m_addPosition->setText(tr("Add position"));
    m_addPosition->setToolTip(tr("Sweep again with the microphone somewhere else; the measurement becomes the average of the positions"));
    m_clear->setText(tr("Clear"));
    m_targetLabel->setText(tr("Target"));
    m_target->setItemText(FlatTarget, tr("Flat"));
    m_target->setItemText(CarTarget, tr("Car"));
    m_target->setItemText(FileTarget, m_fileTarget.name.isEmpty() ? tr("House curve file…") : m_fileTarget.name);
    m_bassLabel->setText(tr("Bass rise"));
    m_trebleLabel->setText(tr("Treble fall"));
    m_boostLabel->setText(tr("Max boost"));
    m_rangeLabel->setText(tr("Range"));
    m_smoothingLabel->setText(tr("Smoothing"));
    // The order must be that of SmoothingChoices: 3, 6, 12 and 0, which is "None".
    m_smoothing->setItemText(0, tr("1/3 octave"));
    m_smoothing->setItemText(1, tr("1/6 octave"));
    m_smoothing->setItemText(2, tr("1/12 octave"));
    m_smoothing->setItemText(3, tr("None"));
    m_linked->setText(tr("Apply to linked channels (%1)").arg(tunetext::channelList(m_linkedChannels)));
    m_fitBtn->setText(tr("Fit"));
    m_applyBtn->setText(tr("Apply"));
    m_againBtn->setText(tr("Measure again"));
    m_closeBtn->setText(tr("Close"));
    // The figures are rebuilt from m_fit in the new language; before the first fit the result text
    // is left as it is.
    if (m_fitted)
        m_result->setText(fitText() + (m_measured.isEmpty() ? QString() : QStringLiteral("\n\n") + m_measured));
}
