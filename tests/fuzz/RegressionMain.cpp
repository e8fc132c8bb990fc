// Feeds every file of the folders on the command line through a harness's
// entry point once, so that the inputs that once broke a parser keep being
// tried by the plain build, without the fuzzing toolchain.

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    QTextStream out(stdout);
    int fed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!folder.exists()) {
            out << "no such folder: " << folder.path() << Qt::endl;
            return EXIT_FAILURE;
        }
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                out << "cannot read " << entry.filePath() << Qt::endl;
                return EXIT_FAILURE;
            }
            const QByteArray bytes = file.readAll();
            out << entry.filePath() << Qt::endl; // the culprit, should it crash
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++fed;
        }
    }
    out << fed << " inputs" << Qt::endl;
    return fed > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
