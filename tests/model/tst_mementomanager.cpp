/*
 * Drives the memento manager directly, with no processor behind it, and checks what it stores and
 * what it refuses. The rig is built anew before each test and dropped after it, so a value stored
 * by one test can't be read by the next. Mix memory depends on the input source set in the rig's
 * image, which is why the tests switch that source between storing and reading.
 */
#include "common/ModelRig.h"
#include "model/Memento.h"

#include <QtTest>

// Channel mementos: the mix memory per source, the left/right rule of the stereo sources, the
// crossover snapshots and the subwoofer-switch relay.
class TestMementoManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneMementoPerOutput();
    void stereoSourcesShareBySide();
    void analogueSourcesPerInput();
    void snapshotsStartAtTheirDefaults();
    void subwooferSwitchSignals();

private:
    std::unique_ptr<ModelRig> m_rig;
};

void TestMementoManager::init()
{
    m_rig = std::make_unique<ModelRig>(4, 6, false);   // no processor: the image is enough
}

void TestMementoManager::cleanup()
{
    m_rig.reset();
}

void TestMementoManager::oneMementoPerOutput()
{
    MementoManager* mm = m_rig->mementos.get();
    QCOMPARE(mm->count(), 6);
    QVERIFY(mm->memento(5));
    QCOMPARE(mm->memento(6), nullptr);
    QCOMPARE(mm->memento(-1), nullptr);
    mm->setMixMemory(6, 0, -3.0f);   // ignored
    // Reading a missing output answers 0.0, the same as an output that has nothing stored.
    QCOMPARE(mm->mixMemory(6, 0), 0.0f);
}

void TestMementoManager::stereoSourcesShareBySide()
{
    MementoManager* mm = m_rig->mementos.get();
    m_rig->image().setInputSource(DspConfig::Bluetooth);

    mm->setMixMemory(1, 5, -6.0f);
    QCOMPARE(mm->mixMemory(1, 3), -6.0f);   // odd: the right side
    QCOMPARE(mm->mixMemory(1, 1), -6.0f);
    QCOMPARE(mm->mixMemory(1, 2), 0.0f);    // even: the left side, untouched
    QCOMPARE(mm->mixMemory(0, 5), 0.0f);    // another channel

    // Each stereo source has its own memory.
    m_rig->image().setInputSource(DspConfig::Spdif);
    QCOMPARE(mm->mixMemory(1, 3), 0.0f);
    // The even side this time: stored through input 2, read through input 0. Back on Bluetooth the
    // even side is still 0.0 and the odd side still -6.0.
    mm->setMixMemory(1, 2, -15.0f);
    QCOMPARE(mm->mixMemory(1, 0), -15.0f);
    m_rig->image().setInputSource(DspConfig::Bluetooth);
    QCOMPARE(mm->mixMemory(1, 0), 0.0f);
    QCOMPARE(mm->mixMemory(1, 3), -6.0f);
}

void TestMementoManager::analogueSourcesPerInput()
{
    MementoManager* mm = m_rig->mementos.get();
    m_rig->image().setInputSource(DspConfig::HighIn);
    mm->setMixMemory(2, 1, -12.0f);
    mm->setMixMemory(2, 3, -4.0f);
    mm->setMixMemory(2, 4, -8.0f);    // a 4-input model has no input 4
    QCOMPARE(mm->mixMemory(2, 1), -12.0f);
    QCOMPARE(mm->mixMemory(2, 3), -4.0f);
    QCOMPARE(mm->mixMemory(2, 4), 0.0f);
    QCOMPARE(mm->mixMemory(2, -1), 0.0f);

    // HighIn and LowIn keep separate memories: the -12.0 stored for input 1 isn't seen here.
    m_rig->image().setInputSource(DspConfig::LowIn);
    QCOMPARE(mm->mixMemory(2, 1), 0.0f);
}

void TestMementoManager::snapshotsStartAtTheirDefaults()
{
    const Memento* m = m_rig->mementos->memento(0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(m->normalSnapshot(), (Memento::CrossoverSnapshot{20, 20, 20000, 20000, 3}));
    QCOMPARE(m->subSnapshot(), (Memento::CrossoverSnapshot{20, 20, 500, 500, 1}));
}

void TestMementoManager::subwooferSwitchSignals()
{
    const QMetaObject& mo = MementoManager::staticMetaObject;
    // indexOfSignal gives -1 for an unknown signature, and indices follow declaration order, so
    // the next check fails if the two signals are swapped or another is put between them.
    const int nor = mo.indexOfSignal("saveNorMem(int)");
    QVERIFY(nor >= 0);
    QCOMPARE(mo.indexOfSignal("saveSubMem(int)"), nor + 1);

    MementoManager* mm = m_rig->mementos.get();
    QSignalSpy norSpy(mm, &MementoManager::saveNorMem);
    QSignalSpy subSpy(mm, &MementoManager::saveSubMem);
    mm->keepNormalCrossover(3);
    QCOMPARE(norSpy.count(), 1);
    QCOMPARE(norSpy.at(0).at(0).toInt(), 3);
    QCOMPARE(subSpy.count(), 0);
    mm->keepSubCrossover(4);
    QCOMPARE(subSpy.count(), 1);
    QCOMPARE(subSpy.at(0).at(0).toInt(), 4);
}

QTEST_GUILESS_MAIN(TestMementoManager)
#include "tst_mementomanager.moc"
