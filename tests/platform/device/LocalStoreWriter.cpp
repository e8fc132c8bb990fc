// Flushes one store again and again, each time with a whole new generation of
// values, and says so on standard output. The store test kills it at random
// points of a flush and checks that the file holds one whole generation.

#include "platform/device/LocalStore.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto store = device::LocalStore::open(u"crash"_s, QString::fromLocal8Bit(argv[1]));
    for (int generation = 1;; ++generation) {
        // Large enough that a kill often lands inside the write.
        store->setValue(u"payload"_s, QString(512 * 1024, QChar(u'a' + generation % 26)));
        store->setValue(u"generation"_s, generation);
        if (!store->flush())
            return 1;
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
