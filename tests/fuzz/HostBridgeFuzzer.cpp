// Throws bytes at the host bridge as the host's side of the line protocol.
// The first byte says in what pieces a second bridge takes the rest; both
// must run the same callbacks with the same arguments, however the lines
// were cut, and each argument must be one a callback can take: nothing, a
// truth, a number or a text, never a structure.

#include "platform/device/JsonLineHostBridge.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Heard = std::vector<std::pair<QString, amf::Value>>;

// What stays for the whole run: the application the bridge's notifier needs,
// a pipe nothing is written to as the input and the null device as the output.
struct Ends
{
    std::unique_ptr<QCoreApplication> app;
    int input = -1;
    int output = -1;
};

Ends &ends()
{
    static Ends *const e = [] {
        static int argc = 1;
        static char name[] = "fuzz-host";
        static char *argv[] = {name, nullptr};
        auto *made = new Ends; // lives as long as the process
        made->app = std::make_unique<QCoreApplication>(argc, argv);
        // Every skipped line is logged; at fuzzing speed that is all the run would do.
        QLoggingCategory::setFilterRules(u"velmora.device.host=false"_s);
        int pipeEnds[2] = {-1, -1};
        if (::pipe(pipeEnds) != 0)
            std::abort();
        made->input = pipeEnds[0];
        made->output = ::open("/dev/null", O_WRONLY);
        if (made->output < 0)
            std::abort();
        return made;
    }();
    return *e;
}

// A bridge whose callbacks note what they hear, and answer the host with it.
std::unique_ptr<device::JsonLineHostBridge> listeningBridge(QObject &context, Heard &heard)
{
    auto bridge = std::make_unique<device::JsonLineHostBridge>(ends().input, ends().output);
    device::JsonLineHostBridge *b = bridge.get();
    for (const QString &name : {u"Plugin_onStatus"_s, u"Plugin_resultScreenSize"_s, u"a"_s}) {
        bridge->addCallback(name, &context, [name, b, &heard](const amf::Value &argument) {
            heard.emplace_back(name, argument);
            b->command(name, {argument});
        });
    }
    return bridge;
}

bool takeable(const amf::Value &argument)
{
    switch (argument.type()) {
    case amf::Value::Type::Undefined:
    case amf::Value::Type::Null:
    case amf::Value::Type::Boolean:
    case amf::Value::Type::Double:
    case amf::Value::Type::String:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    QObject context;
    Heard whole;
    Heard cut;
    listeningBridge(context, whole)->takeBytes(bytes);
    {
        const auto bridge = listeningBridge(context, cut);
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            bridge->takeBytes(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    }

    if (whole.size() != cut.size() || qsizetype(whole.size()) > bytes.count('\n'))
        std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].first != cut[i].first || !(whole[i].second == cut[i].second) || !takeable(whole[i].second))
            std::abort();
    }
    return 0;
}
