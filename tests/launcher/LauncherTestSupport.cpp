// The local update server, ZIP archives for the tests, and waiting with events.
#include "tests/launcher/LauncherTestSupport.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <fstream>
#include <stdexcept>

#include "engine/TextFile.h"
#include "launcher/core/UpdateList.h"
#include "version/VersionBlock.h"

namespace zeznik::test {

// Starts the Python script given by ZEZNIK_UPDATE_SERVER with two arguments, the folder to serve
// and the log file it appends request paths to, then reads the port it prints as its first output
// line.
UpdateServer::UpdateServer() : log_(root_.Path() / "requests.log") {
    // The log exists from the start, so Requests() can read it before any request arrives.
    root_.Write("requests.log", "");
    process_.setProgram(QStringLiteral("python3"));
    process_.setArguments({QStringLiteral(ZEZNIK_UPDATE_SERVER),
                           QString::fromStdString((root_.Path() / "www").string()),
                           QString::fromStdString(log_.string())});
    // Creates www/update, the folder where the lists and archives are put.
    root_.Write("www/update/.keep", "");
    process_.start();
    if (!process_.waitForStarted(10000)) throw std::runtime_error("the test server did not start");
    QDeadlineTimer deadline(15000);
    // Polls in 100 ms steps for up to 15 seconds for a whole line; if none arrives, the empty read
    // gives port 0 and the next check throws.
    while (!process_.canReadLine() && !deadline.hasExpired())
        process_.waitForReadyRead(100);
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0) throw std::runtime_error("the test server gave no port");
}

// Stops the server process in the destructor body, which runs before any member is destroyed, so
// nothing is still serving the folder when root_ goes.
UpdateServer::~UpdateServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

QString UpdateServer::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void UpdateServer::Put(const std::string& relative, std::string_view bytes) const {
    root_.Write(std::filesystem::path("www") / relative, bytes);
}

void UpdateServer::Remove(const std::string& relative) const {
    std::filesystem::remove(root_.Path() / "www" / relative);
}

// Rereads the whole log on each call, one request path per line.
QStringList UpdateServer::Requests() const {
    QStringList lines;
    for (const auto& line : SplitLines(root_.Read("requests.log")))
        lines.push_back(QString::fromStdString(line));
    return lines;
}

// Each check rereads the log; any line beginning with prefix counts.
bool UpdateServer::WaitForRequest(const QString& prefix, int timeoutMs) const {
    return WaitUntil(
        [&] {
            for (const QString& line : Requests())
                if (line.startsWith(prefix)) return true;
            return false;
        },
        timeoutMs);
}

namespace {

// Little-endian, as ZIP stores its numbers: 0x1234 becomes the bytes 0x34 then 0x12.
void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so 0x04034b50 is written as the bytes 50 4b 03 04.
void Put32(std::string& out, unsigned long value) {
    Put16(out, static_cast<unsigned>(value & 0xFFFF));
    Put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    // Window bits -15 give raw deflate with no zlib header or checksum, the form that ZIP method 8
    // stores.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives room for the whole output, so the single Z_FINISH call can end the
    // stream; total_out then trims the buffer to what was written.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

// Follows the ZIP layout: for each entry a local header and its data go into out, while the
// matching central directory record is gathered in central; after all entries the central
// directory and the end record are appended.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate) {
    std::string out;
    std::string central;
    for (const auto& [name, data] : entries) {
        // The CRC is of the uncompressed data; later the first size field gets the stored,
        // possibly deflated, length and the second the original length.
        const unsigned long crc =
            crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        const std::string stored = deflate ? RawDeflate(data) : data;
        // Offset of this local header, which the central record must point back to.
        const unsigned long offset = out.size();
        const unsigned method = deflate ? 8 : 0;
        Put32(out, 0x04034b50);
        // Version needed 20, no flags, the method (0 stored, 8 deflated), then a fixed time 0 and
        // date 0x21, so equal entries always give equal bytes.
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, method);
        Put16(out, 0);
        Put16(out, 0x21);
        Put32(out, crc);
        Put32(out, stored.size());
        Put32(out, data.size());
        Put16(out, static_cast<unsigned>(name.size()));
        Put16(out, 0);
        out += name;
        out += stored;

        Put32(central, 0x02014b50);
        // Central record: version made by and version needed, then the same flags, method, time,
        // date, CRC and sizes as the local header.
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, stored.size());
        Put32(central, data.size());
        Put16(central, static_cast<unsigned>(name.size()));
        // Extra field length, comment length, disk number and the internal and external attributes
        // are all zero, so no permissions are stored; the local header offset follows.
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += name;
    }
    const unsigned long centralOffset = out.size();
    out += central;
    // End record: disk numbers 0, the entry count twice (this disk and in total), the central
    // directory size and the offset where it begins, and no comment.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(entries.size()));
    Put16(out, static_cast<unsigned>(entries.size()));
    Put32(out, central.size());
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

// A nonzero unixMode goes through launcher::ZipOneEntry, which takes the mode; otherwise a
// deflated ZipArchive without permissions is built. Both hold one entry named entry.bin.
void PublishUpdate(const UpdateServer& server, const TestKey& key, const std::string& listedPath,
                   std::string_view content, unsigned unixMode) {
    const std::string archive = unixMode != 0 ? launcher::ZipOneEntry("entry.bin", content, unixMode)
                                              : ZipArchive({{"entry.bin", std::string(content)}}, true);
    const std::string archiveName = launcher::ArchiveName(listedPath);
    server.Put("update/" + archiveName, archive);
    // The signature covers the listed path together with the archive bytes, so it holds only for
    // the archive published under that path.
    server.Put("update/" + archiveName + ".sig", key.SignArchive(listedPath, archive));
}

void PublishList(const UpdateServer& server, const TestKey& key, std::uint64_t serial, std::string_view text) {
    // The serial line comes first, and the signature is made over the whole text including it.
    const std::string list = "#serial\t" + std::to_string(serial) + "\r\n" + std::string(text);
    server.Put("update/zeznik_update.txt", list);
    server.Put("update/zeznik_update.txt.sig", key.SignList(list));
}

// Returns true as soon as the predicate holds; events run between checks so network replies and
// timers can progress.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        // One more check after the deadline, so a condition met during the final sleep still
        // counts.
        if (deadline.hasExpired()) return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::string VersionBlockBytes(std::uint16_t major, std::uint16_t minor, const std::string& description) {
    const auto block = version::MakeVersionBlock({{major, minor, 0, 0}, description});
    // 128 filler bytes come before the block, so the block does not start the file.
    return std::string(128, '\x7f') + std::string(block.begin(), block.end());
}

}  // namespace zeznik::test
