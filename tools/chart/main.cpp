// orbeat-chart: dumps a chart as the game reads it, checks a MIDI file against the chart layout and
// converts any MIDI file into that layout.

#include "ChartConvertError.h"
#include "ChartConverter.h"
#include "ChartLayoutCheck.h"
#include "MidiFile.h"
#include "MidiParseError.h"
#include "chart/ChartReader.h"

#include "engine/Files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace orbeat;

constexpr int ExitOk = 0;
constexpr int ExitDeparts = 1;
constexpr int ExitUnreadable = 2;
// The largest input read: 16 MiB, about four million notes, where a song's chart holds a few thousand (a
// few kilobytes).
constexpr std::size_t MaxInputBytes = std::size_t{16} << 20;

void PrintUsage() {
    std::cerr << "usage: orbeat-chart dump FILE          print what the game reads from a chart, as JSON\n"
                 "       orbeat-chart check FILE         tell whether a MIDI file follows the chart layout\n"
                 "       orbeat-chart convert IN OUT     write a MIDI file as a chart\n"
                 "FILE and IN are regular files of at most "
              << MaxInputBytes << " bytes (16 MiB).\n"
                 "exit: 0 done / follows, 1 departs from the layout or cannot be converted,\n"
                 "      2 unreadable input (missing, a directory, a device, too large), unwritable output\n"
                 "        or bad command line\n";
}

// The whole input file; nothing, after an error message, when it is not a readable regular file of at
// most MaxInputBytes.
std::optional<std::string> ReadFile(const std::string& path) {
    std::string problem;
    auto bytes = engine::Files::ReadRegularFile(path, MaxInputBytes, problem);
    if (!bytes) {
        std::cerr << "error: cannot read " << path << ": " << problem << "\n";
    }
    return bytes;
}

// The span points into content and copies nothing, so the string must outlive it; the callers keep
// theirs in a local until they return.
std::span<const uint8_t> Bytes(const std::string& content) {
    return {reinterpret_cast<const uint8_t*>(content.data()), content.size()};
}

// A float as JSON shows it: the shortest decimal that reads back as the same float (1.2, not
// 1.2000000476837158).
double JsonFloat(float value) {
    // The shortest form of a float stays well under 32 characters, which leaves room for the
    // terminator.
    char text[32];
    // to_chars writes no terminating zero, yet strtod needs one, so it is added at result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

int Dump(const std::string& path) {
    const auto bytes = ReadFile(path);
    if (!bytes) {
        return ExitUnreadable;
    }
    try {
        // The read completes before anything is printed, so a chart the reader refuses leaves
        // standard output empty.
        const ChartData data = ChartReader::Read(Bytes(*bytes), path);
        // One note per line keeps a dump of a whole chart readable and easy to compare.
        using nlohmann::json;
        std::cout << "{\n"
                  << "  \"microSecond\": " << json(data.microSecond).dump() << ",\n"
                  << "  \"speedFactor\": " << json(JsonFloat(data.speedFactor)).dump() << ",\n"
                  << "  \"bPM\": " << json(JsonFloat(data.bPM)).dump() << ",\n"
                  << "  \"isFourBeats\": " << json(data.isFourBeats).dump() << ",\n"
                  << "  \"isEighthBounce\": " << json(data.isEighthBounce).dump() << ",\n"
                  << "  \"noteCount\": " << json(data.noteCount).dump() << ",\n"
                  << "  \"notes\": [";
        for (std::size_t i = 0; i < data.noteInfoList.size(); ++i) {
            const NoteInfo& note = data.noteInfoList[i];
            // The separator goes before each note, so no comma trails the last one. A note is a
            // pair: its tick, then its marks as an integer.
            std::cout << (i == 0 ? "\n    " : ",\n    ")
                      << json::array({note.ticks, static_cast<int32_t>(note.noteEvent)}).dump();
        }
        std::cout << (data.noteInfoList.empty() ? "]\n" : "\n  ]\n") << "}\n";
        return ExitOk;
    } catch (const ChartReadError& error) {
        std::cerr << "error: " << error.Reason() << " at byte " << error.Offset() << "\n";
        return ExitUnreadable;
    }
}

// Prints the error itself and returns nothing on failure, so callers need only return
// ExitUnreadable.
std::optional<MidiFile> ParseMidi(const std::string& path, std::span<const uint8_t> bytes) {
    try {
        return MidiFile::Parse(bytes);
    } catch (const MidiParseError& error) {
        std::cerr << "error: " << path << " is not a readable MIDI file: " << error.what() << "\n";
        return std::nullopt;
    }
}

// Prints the layout verdict and, separately, what the reader made of the same bytes. The exit
// status follows the verdict alone; that is enough, because ChartLayoutCheck::Check turns a
// refusal by the reader into a departure when it has found no other.
int Check(const std::string& path) {
    const auto bytes = ReadFile(path);
    if (!bytes) {
        return ExitUnreadable;
    }
    const auto file = ParseMidi(path, Bytes(*bytes));
    if (!file) {
        return ExitUnreadable;
    }
    const LayoutReport report = ChartLayoutCheck::Check(*file, Bytes(*bytes));
    std::cout << path << ": format " << file->Format() << ", " << file->Tracks().size() << " track(s), division "
              << file->Division() << ", " << report.tempoCount << " tempo event(s), " << report.fileNotes.size()
              << " note(s)\n";
    if (report.departure) {
        std::cout << "departs from the chart layout at byte " << report.departure->offset << ": "
                  << report.departure->what << "; " << report.departure->readerEffect << "\n";
    } else {
        std::cout << "follows the chart layout\n";
    }
    if (report.readerData) {
        std::cout << "the game's reader reads: tempo " << report.readerData->microSecond
                  << " microseconds per quarter note, " << report.readerData->noteCount << " note(s), "
                  << (report.readerData->isFourBeats ? "four" : "not four") << " beats per bar\n";
    } else {
        std::cout << "the game's reader refuses it: " << report.readerError << " at byte " << report.readerErrorOffset
                  << "\n";
    }
    return report.departure ? ExitDeparts : ExitOk;
}

// Writes bytes to a temporary file beside path, then renames it over path.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // A bare file name has an empty parent path, so "song.mid" gets its temporary file in "." as
    // "./.song.mid.XXXXXX". Staying in the target's directory matters because rename cannot move a
    // file to another file system.
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    std::string temp = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X characters in place, so from here on temp holds the real name
    // that the rename and the cleanup need.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::cerr << "error: cannot create a file in " << directory.string() << ": " << std::strerror(errno) << "\n";
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than it is offered, so the loop continues from where the last
    // call stopped. A call interrupted by a signal is repeated; any other failure leaves written
    // short of the size, which the test after the loop detects.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename, so that the final name is not given to
    // contents that are still unwritten.
    const bool ok = written == bytes.size() && fsync(fd) == 0;
    // Saved at once because the close below may overwrite errno.
    const int error = errno;
    // close stands first in the condition so that the descriptor is released whether or not
    // writing succeeded. The rename is reached only when the data is complete and close succeeded;
    // until then an existing file at path keeps its old contents.
    if (close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        // When ok is true the failure came from close or rename, and errno describes it; otherwise
        // the value saved earlier does. The message is built before std::remove, which could
        // change errno.
        std::cerr << "error: cannot write " << path.string() << ": " << std::strerror(ok ? errno : error) << "\n";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

int Convert(const std::string& inPath, const std::string& outPath) {
    std::error_code ec;
    // The string comparison covers identical spellings; equivalent also finds the same file behind
    // another spelling or a link, such as "a.mid" and "./a.mid". With ec given it returns false
    // instead of throwing when OUT does not exist yet, which is the usual case.
    if (inPath == outPath || std::filesystem::equivalent(inPath, outPath, ec)) {
        std::cerr << "error: OUT is the same file as IN; refusing to overwrite the input\n";
        return ExitUnreadable;
    }
    const auto bytes = ReadFile(inPath);
    if (!bytes) {
        return ExitUnreadable;
    }
    const auto file = ParseMidi(inPath, Bytes(*bytes));
    if (!file) {
        return ExitUnreadable;
    }
    try {
        // The chart is built and read back in memory before the output is touched, so a failed
        // conversion leaves any existing OUT as it was.
        const ConvertedChart chart = ChartConverter::Convert(*file);
        for (const std::string& warning : chart.warnings) {
            std::cerr << "warning: " << warning << "\n";
        }
        // An output that cannot be written shares exit status 2 with unreadable input, as the
        // usage text says.
        return WriteAtomically(outPath, chart.bytes) ? ExitOk : ExitUnreadable;
    } catch (const ChartConvertError& error) {
        std::cerr << "error: cannot convert " << inPath << ": " << error.what() << "\n";
        return ExitDeparts;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The program name is left out, so two arguments mean a command and one file. A known command
    // with the wrong number of files falls through to the usage text and exit status 2.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1]);
    }
    if (args.size() == 3 && args[0] == "convert") {
        return Convert(args[1], args[2]);
    }
    PrintUsage();
    return ExitUnreadable;
}
