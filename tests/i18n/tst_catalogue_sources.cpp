// Every text the program hands to the catalogue has a Chinese translation: the message boxes,
// notices and tooltips included, which no walk of the window can reach all of. The texts are
// extracted from the sources with lupdate, as a translator would, and looked up in the Chinese
// catalogue sources.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Entry
{
    QString translation;
    bool finished = true;
};

using Catalogue = QHash<QPair<QString, QString>, Entry>; // (context, source) -> translation

bool readCatalogue(const QString& path, Catalogue& into, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            Entry entry;
            const QStringView type = xml.attributes().value(QLatin1String("type"));
            entry.finished = type != QLatin1String("unfinished") && type != QLatin1String("obsolete")
                             && type != QLatin1String("vanished");
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            into.insert({context, source}, entry);
        }
    }
    if (xml.hasError()) {
        *error = path + QStringLiteral(": ") + xml.errorString();
        return false;
    }
    return true;
}

// Texts that read the same in every language: the generated forms' window titles, which are
// never shown, and names and units.
bool staysAsItIs(const QString& source)
{
    static const QSet<QString> same{QStringLiteral("Frame"), QStringLiteral("Orvik DSP Audio"),
                                    QStringLiteral("PEQ"),   QStringLiteral("GEQ"),
                                    QStringLiteral("dB"),    QStringLiteral("Q")};
    return same.contains(source);
}

} // namespace

class TestCatalogueSources : public QObject
{
    Q_OBJECT

private slots:
    void everySourceTextHasAChineseTranslation()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString extracted = work.filePath(QStringLiteral("sources.ts"));
        const QDir root(QStringLiteral(TUVO_SOURCE_DIR));
        QStringList args{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                         QStringLiteral("-locations"), QStringLiteral("none")};
        for (const char* folder : {"app", "device", "dsp", "model", "eq", "widgets", "ui", "vproc"})
            args << root.filePath(QString::fromLatin1(folder));
        args << QStringLiteral("-ts") << extracted;
        QProcess lupdate;
        lupdate.start(QStringLiteral(TUVO_LUPDATE), args);
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        QCOMPARE(lupdate.exitCode(), 0);

        QString error;
        Catalogue sources;
        QVERIFY2(readCatalogue(extracted, sources, &error), qPrintable(error));
        // A broken extraction would pass for a complete catalogue.
        QVERIFY2(sources.size() > 100, qPrintable(QString::number(sources.size())));

        Catalogue chinese;
        const QDir zh(root.filePath(QStringLiteral("resources/translations/zh_cn")));
        const QStringList files = zh.entryList({QStringLiteral("*.ts")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& name : files)
            QVERIFY2(readCatalogue(zh.filePath(name), chinese, &error), qPrintable(error));

        QStringList missing;
        for (auto it = sources.constBegin(); it != sources.constEnd(); ++it) {
            const auto& [context, source] = it.key();
            const Entry entry = chinese.value(it.key());
            if (staysAsItIs(source))
                continue;
            if (entry.translation.trimmed().isEmpty() || !entry.finished)
                missing << context + QStringLiteral(": \"") + source + QLatin1Char('"');
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no Chinese for\n") + missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSources)
#include "tst_catalogue_sources.moc"
