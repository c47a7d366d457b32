/*
 * Checks the scene file format from both sides: files made by scenefile::write() are compared as
 * raw bytes, and altered files are handed to scenefile::read(). A file is a header of six 32-bit
 * words, 24 bytes, followed by 11908 data bytes. writeRaw() and readRaw() reach the disk without
 * the code under test, so a mistake made alike in writing and reading still shows. The tests share
 * one temporary folder and keep apart by file name.
 */
#include "common/PermissionsObeyed.h"
#include "device/SceneFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

// Scene files as bytes on disk: what a file must hold to be read as a scene for the selected
// model, the exact bytes written, and that a failed write never damages a file already there.
class TestSceneFile : public QObject
{
    Q_OBJECT

private slots:
    void writtenBytesAreExact();
    void validity_data();
    void validity();
    void sceneOfAnyPositionIsRead();
    void hugeFileIsReadByItsHead();
    void missingFileIsInvalid();
    void writeReplacesAWholeFile();
    void refusedDataWritesNothing();
    void failedWriteKeepsTheOldFile();
    void unwritableFolderKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
};

namespace {

constexpr int Inputs = 6;
constexpr int Outputs = 10;

// Different seeds below 256 give blocks that differ at every index, so an old scene cannot pass
// for a new one. Values wrap at 256: seed 3 starts 3, 10, 17 and reaches 262 - 256 = 6 at index
// 37.
UCharBuffer sceneData(unsigned char seed)
{
    UCharBuffer data(scenefile::DataSize);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(seed + i * 7);
    return data;
}

// Copies the word in the machine's own byte order, which must be little-endian to match the files.
// The caller keeps offset + 4 within the array.
void putWord(QByteArray& bytes, int offset, quint32 w)
{
    std::memcpy(bytes.data() + offset, &w, sizeof w);
}

bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestSceneFile::writtenBytesAreExact()
{
    const UCharBuffer data = sceneData(3);
    const QString path = m_dir.filePath("exact.dspcfg");
    QVERIFY(scenefile::write(path, data, 7, Inputs, Outputs));
    const QByteArray bytes = readRaw(path);
    QCOMPARE(bytes.size(), 11932);
    // As little-endian words: format 0x20180104, reserved 0, 6 inputs, 10 outputs, data length
    // 0x2e84 = 11908, position 7.
    QCOMPARE(bytes.left(24).toHex(), QByteArray("040118200000000006000000" "0a000000842e000007000000"));
    QCOMPARE(QByteArray(bytes.constData() + 24, 11908),
             QByteArray(reinterpret_cast<const char*>(data.constData()), 11908));

    const scenefile::Entry back = scenefile::read(path, Inputs, Outputs);
    QCOMPARE(back.position, 7);
    QCOMPARE(back.data, data);
    QVERIFY(back.isUsable());
}

void TestSceneFile::validity_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");   // a header word to change, -1 for none
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("valid");

    QTest::newRow("whole file") << 11932 << -1 << 0u << true;
    QTest::newRow("one byte short") << 11931 << -1 << 0u << false;
    QTest::newRow("empty") << 0 << -1 << 0u << false;
    QTest::newRow("header only") << 24 << -1 << 0u << false;
    QTest::newRow("eight bytes more") << 11940 << -1 << 0u << true;
    QTest::newRow("reserved word 1") << 11932 << 4 << 1u << false;
    QTest::newRow("other format word") << 11932 << 0 << 0x20180105u << false;
    QTest::newRow("other data length") << 11932 << 16 << 11904u << false;
    // A lower and a higher count are both refused: the match is exact, not a minimum.
    QTest::newRow("model with 4 inputs") << 11932 << 8 << 4u << false;
    QTest::newRow("model with 8 inputs") << 11932 << 8 << 8u << false;
    QTest::newRow("model with 12 outputs") << 11932 << 12 << 12u << false;
}

void TestSceneFile::validity()
{
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(quint32, word);
    QFETCH(bool, valid);

    const UCharBuffer data = sceneData(11);
    QByteArray bytes = scenefile::compose(data, 2, Inputs, Outputs);
    // Cuts the good file or pads it with 0x5a to the row's size. Rows that change a word keep all
    // 11932 bytes, so that word alone decides.
    bytes.resize(size, '\x5a');
    if (offset >= 0)
        putWord(bytes, offset, word);
    const QString path = m_dir.filePath(QStringLiteral("validity-%1.dspcfg").arg(QTest::currentDataTag()));
    QVERIFY(writeRaw(path, bytes));

    const scenefile::Entry entry = scenefile::read(path, Inputs, Outputs);
    QCOMPARE(entry.isUsable(), valid);
    if (valid) {
        QCOMPARE(entry.position, 2);
        QCOMPARE(entry.data, data);
    } else {
        QCOMPARE(entry.position, -1);
        QVERIFY(entry.data.isEmpty());
    }
}

void TestSceneFile::sceneOfAnyPositionIsRead()
{
    // The header position is not checked when reading; whoever uses the entry refuses it.
    const QString path = m_dir.filePath("pos12.dspcfg");
    QVERIFY(scenefile::write(path, sceneData(1), 12, Inputs, Outputs));
    const scenefile::Entry twelve = scenefile::read(path, Inputs, Outputs);
    QCOMPARE(twelve.position, 12);
    QCOMPARE(twelve.data.size(), 11908);
    QVERIFY(!twelve.isUsable());

    // Both writes succeed, but only position 9 makes a usable entry when read back.
    QVERIFY(scenefile::write(path, sceneData(1), -2, Inputs, Outputs));
    QVERIFY(!scenefile::read(path, Inputs, Outputs).isUsable());
    QVERIFY(scenefile::write(path, sceneData(1), 9, Inputs, Outputs));
    QVERIFY(scenefile::read(path, Inputs, Outputs).isUsable());
}

void TestSceneFile::hugeFileIsReadByItsHead()
{
    // A 3 GiB file (sparse: nothing is stored) with a good head: read by its first bytes only.
    const QString path = m_dir.filePath("huge.dspcfg");
    const UCharBuffer data = sceneData(5);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(scenefile::compose(data, 4, Inputs, Outputs)) == 11932);
    // The cast comes before the shift because 3 << 30 = 3221225472 does not fit in a 32-bit int.
    QVERIFY(f.resize(qint64(3) << 30));
    f.close();

    const scenefile::Entry entry = scenefile::read(path, Inputs, Outputs);
    QCOMPARE(entry.position, 4);
    QCOMPARE(entry.data, data);
}

void TestSceneFile::missingFileIsInvalid()
{
    QCOMPARE(scenefile::read(m_dir.filePath("absent.dspcfg"), Inputs, Outputs).position, -1);
    QCOMPARE(scenefile::read(m_dir.path(), Inputs, Outputs).position, -1);   // a folder
}

void TestSceneFile::writeReplacesAWholeFile()
{
    const QString path = m_dir.filePath("replace.dspcfg");
    QVERIFY(writeRaw(path, QByteArray(20000, 'x')));   // a longer file of something else
    QVERIFY(scenefile::write(path, sceneData(9), 1, Inputs, Outputs));
    // Compared as raw bytes because read() ignores a tail: an overwrite that left the last 20000 -
    // 11932 = 8068 bytes of the old file would still read as a good scene.
    QCOMPARE(readRaw(path), scenefile::compose(sceneData(9), 1, Inputs, Outputs));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"replace*"}, QDir::Files | QDir::Hidden), QStringList{"replace.dspcfg"});
}

void TestSceneFile::refusedDataWritesNothing()
{
    const QString path = m_dir.filePath("refused.dspcfg");
    QVERIFY(!scenefile::write(path, UCharBuffer(11907, 1), 0, Inputs, Outputs));
    QVERIFY(!scenefile::write(path, UCharBuffer(), 0, Inputs, Outputs));
    QVERIFY(!QFile::exists(path));
    QVERIFY(scenefile::compose(UCharBuffer(11909, 1), 0, Inputs, Outputs).isEmpty());
}

void TestSceneFile::failedWriteKeepsTheOldFile()
{
    // The disk refuses anything past 4096 bytes of a file: the new file cannot be completed.
    const QString path = m_dir.filePath("kept.dspcfg");
    const QByteArray old = scenefile::compose(sceneData(2), 3, Inputs, Outputs);
    QVERIFY(writeRaw(path, old));

    struct rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the system call fails instead and write() has to notice it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. The old file had to
    // be written earlier, as its 11932 bytes would not fit either.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = scenefile::write(path, sceneData(8), 5, Inputs, Outputs);
    // Put back before the result is checked: a failing QVERIFY returns at once, and the limit
    // holds for the whole process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QCOMPARE(readRaw(path), old);
    QCOMPARE(QDir(m_dir.path()).entryList({"kept*"}, QDir::Files | QDir::Hidden), QStringList{"kept.dspcfg"});
}

void TestSceneFile::unwritableFolderKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.dspcfg");
    const QByteArray old = scenefile::compose(sceneData(4), 6, Inputs, Outputs);
    QVERIFY(writeRaw(path, old));
    // Without write permission on the folder nothing can be created or renamed in it, while the
    // permissions of the old file itself stay as they were.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    bool written = true;
    {
        const PermissionsObeyed obeyed;
        // AT_EACCESS asks about the effective user, whose rights decide a real write. If the
        // folder were still writable, the write could succeed and the test would prove nothing.
        QVERIFY2(faccessat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), W_OK, AT_EACCESS) != 0, "the folder is still writable");
        written = scenefile::write(path, sceneData(8), 5, Inputs, Outputs);
    }
    // QTemporaryDir needs write permission again to delete the file inside.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(readRaw(path), old);
}

QTEST_GUILESS_MAIN(TestSceneFile)
#include "tst_scenefile.moc"
