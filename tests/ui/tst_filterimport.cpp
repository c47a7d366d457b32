// Filter lists through the window: the preview the installer reads before anything is sent,
// the band records that reach the processor at OK, and the one undo step they make.
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/WhenDialogShown.h"
#include "model/history/EditHistory.h"
#include "model/OutputChannel.h"
#include "ui/FilterImportBox.h"
#include "ui/FormatActions.h"
#include "widgets/Dialog.h"
#include "common/FormatFiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QByteArray blockBytes(const DspConfig& cfg)
{
    return QByteArray(reinterpret_cast<const char*>(&cfg.block()), sizeof(layout::DspConfigBlock));
}

} // namespace

// Each case arms a handler for the dialog, starts an import and then looks at what reached the
// processor or the image. The rig and the temporary folder are shared by the cases; the rig is
// reset before each one.
class TestFilterImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<ModelRig>(4, 6, true);
        QVERIFY(m_rig->waitLoaded());
    }
    void init() { QVERIFY(m_rig->reset()); }
    void cleanupTestCase() { m_rig.reset(); }

    void previewThenOneStepIntoTheLinkedChannels();
    void aListRefusedWholeCannotBeWritten();
    void exportedListReadsBackToTheSameBands_data();
    void exportedListReadsBackToTheSameBands();

private:
    std::unique_ptr<ModelRig> m_rig;
    QTemporaryDir m_dir;
};

void TestFilterImport::previewThenOneStepIntoTheLinkedChannels()
{
    DataManager& dm = *m_rig->data;
    dm.setSelectedChannel(m_rig->ch(0));
    dm.setEqChannels({m_rig->ch(0), m_rig->ch(2)});
    const DspConfig before = m_rig->image();
    EditHistory history(&dm);

    QStringList kinds;
    QStringList reasons;
    // This flag and the two below start at the opposite of what is expected, so a handler that
    // never ran makes the checks fail.
    bool preampOffered = false;
    bool preampTicked = true;
    bool linkedTicked = true;
    // Armed before the import is started, since the import returns only after the dialog has been
    // closed. By then the handler has filled the locals it holds by reference.
    whenDialogShown<FilterImportBox>([&](Dialog*, FilterImportBox* box) {
        for (int i = 0; i < box->lines()->topLevelItemCount(); ++i) {
            kinds << box->lines()->topLevelItem(i)->text(1);
            reasons << box->lines()->topLevelItem(i)->text(3);
        }
        preampOffered = !box->preampBox()->isHidden();
        preampTicked = box->preampBox()->isChecked();
        linkedTicked = box->linkedBox()->isChecked();
        // Comes after the line that notes the starting state, and before OK, which has to see the
        // tick.
        box->linkedBox()->setChecked(true);
        box->okButton()->click();
    });
    QVERIFY(formatactions::importFiltersFrom(dm, formatData("equaliser_apo.txt")));

    // Every line of the file, in order, with its class.
    QCOMPARE(kinds, QStringList({"ignored", "taken", "ignored", "taken", "changed", "refused", "taken", "refused",
                                 "ignored", "ignored"}));
    QVERIFY2(reasons.at(5).startsWith(QStringLiteral("shelving filters cannot become bands")), qPrintable(reasons.at(5)));
    // The changed row is the second filter of the list below: its Q of 10 was lowered to 9, and 9
    // is what its record carries.
    QCOMPARE(reasons.at(4), QString::fromUtf8("Q 10.00 → 9.00"));
    // The preamp is offered, not taken unless ticked; the linked channels only when ticked.
    QVERIFY(preampOffered);
    QVERIFY(!preampTicked);
    QVERIFY(!linkedTicked);

    // On the wire: the three peaking filters into bands 1 to 3 of CH1 and CH3 as ordinary band
    // records (the other bands are flat already: nothing to send); no output gain.
    const QList<RecordedReport> bands = m_rig->sent(CmdSetEqBand);
    QCOMPARE(bands.size(), 2 * 3);
    const struct { float hz, gain, q; } want[] = {{105, 6.4f, 0.7f}, {50, -3.0f, 9.0f}, {2500, 2.0f, float(std::sqrt(2.0))}};
    for (const RecordedReport& r : bands) {
        const auto rec = r.as<wire::BandRecord>();
        QVERIFY(rec.channel == 0 || rec.channel == 2);
        QCOMPARE(rec.order, 1.0f);
        // Checked before the lookups below: on failure the test returns, so want is not read past
        // its three entries.
        QVERIFY(rec.band < 3);
        QCOMPARE(rec.frequency, want[rec.band].hz);
        QCOMPARE(rec.gain, want[rec.band].gain);
        QCOMPARE(rec.q, want[rec.band].q);
    }
    for (int band = 3; band < layout::EqBandCount; ++band)
        QCOMPARE(m_rig->image().band(2, band).gain, 0.0f);
    QVERIFY(m_rig->sent(CmdSetChannelGain).isEmpty());

    // One step, undone as one.
    history.flush();
    QCOMPARE(history.count(), 1);
    QVERIFY2(history.undoText().contains(QStringLiteral("CH1+CH3 filters from a file")), qPrintable(history.undoText()));
    history.undo();
    QVERIFY(m_rig->drain());
    QCOMPARE(blockBytes(m_rig->image()), blockBytes(before));
}

// 33 filters do not fit into 31 bands, and the list is then refused as a whole, not cut to the
// first 31. The dialog is left through Cancel, the import returns false and not a single report
// goes out.
void TestFilterImport::aListRefusedWholeCannotBeWritten()
{
    QString summary;
    bool okEnabled = true;
    whenDialogShown<FilterImportBox>([&](Dialog*, FilterImportBox* box) {
        summary = box->summary()->text();
        okEnabled = box->okButton()->isEnabled();
        box->cancelButton()->click();
    });
    QVERIFY(!formatactions::importFiltersFrom(*m_rig->data, formatData("too_many.txt")));
    QVERIFY2(summary.contains(QStringLiteral("The file has 33 peaking filters; the processor has 31 bands per channel.")),
             qPrintable(summary));
    QVERIFY(!okEnabled);
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestFilterImport::exportedListReadsBackToTheSameBands_data()
{
    QTest::addColumn<bool>("equaliser");
    QTest::newRow("measuring program") << false;
    QTest::newRow("PC equaliser") << true;
}

// Writes a distinct filter into each band of CH2, exports the list and imports it into CH4, once
// per file format. The byte comparison at the end means the text has to carry enough digits for
// each number to come back as the same float.
void TestFilterImport::exportedListReadsBackToTheSameBands()
{
    QFETCH(bool, equaliser);
    DataManager& dm = *m_rig->data;
    // The values run from 31 Hz, -17.3 dB and Q 0.71 in the first band to 18061 Hz, 10.6 dB and Q
    // 8.81 in the thirty-first, so no two bands are alike and a mix-up of their order shows.
    for (int band = 0; band < layout::EqBandCount; ++band)
        m_rig->image().setBand(1, band, 1.0f, float(31 + band * 601), float(-17.3 + band * 0.93), float(0.71 + band * 0.27));
    dm.setSelectedChannel(m_rig->ch(1));
    dm.setEqChannels({m_rig->ch(1)});
    const QString path = m_dir.filePath(QStringLiteral("ch2.txt"));
    QVERIFY(formatactions::exportFiltersTo(dm, path, equaliser));

    // The target is moved to another channel, so the bands compared below can only have come from
    // the file.
    dm.setSelectedChannel(m_rig->ch(3));
    dm.setEqChannels({m_rig->ch(3)});
    whenDialogShown<FilterImportBox>([](Dialog*, FilterImportBox* box) { box->okButton()->click(); });
    QVERIFY(formatactions::importFiltersFrom(dm, path));
    QVERIFY(m_rig->drain());
    QCOMPARE(bandBytes(m_rig->image(), 3), bandBytes(m_rig->image(), 1));
}

TUVO_ISOLATED_TEST_MAIN(TestFilterImport)

#include "tst_filterimport.moc"
