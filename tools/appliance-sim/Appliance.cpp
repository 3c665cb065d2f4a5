/*
 * Builds the simulated appliances: it parses blank-separated descriptions from one string or a
 * file, generates numbered appliances for bursts, supplies the sample appliance, and formats an
 * appliance's DISCOVER RESPONSE. Each field passes through FieldText, so "-" gives an empty string
 * and escapes are decoded. The challenge always starts empty here; RequestHandler sets it.
 */
#include "Appliance.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "EscapedText.h"
#include "base/AsciiText.h"
#include "protocol/MessageCatalogue.h"

namespace sim {
namespace {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        pos = line.find_first_not_of(" \t\r", pos);
        if (pos == std::string_view::npos) {
            return words;
        }
        // The min turns npos for the last word into the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r", pos), line.size());
        words.emplace_back(line.substr(pos, end - pos));
        pos = end;
    }
}

std::string FieldText(const std::string& word) {
    // "-" is compared before decoding, so "\x2d" gives a literal hyphen instead of an empty field.
    return word == "-" ? std::string() : DecodeEscapes(word);
}

std::string Octet(std::size_t value) {
    // Keeps only the low 8 bits; for example, 258 gives "2".
    return std::to_string(value & 0xFF);
}

std::string HexOctet(std::size_t value) {
    std::string text;
    base::AppendHexByte(text, static_cast<unsigned char>(value & 0xFF));
    return text;
}

}  // namespace

Appliance ParseAppliance(std::string_view line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.size() != 7 && words.size() != 8) {
        throw std::runtime_error(
            "an appliance needs 7 or 8 fields (MAC ConfigIP ServerRef ConfigPort Secure Mask "
            "Gateway [Password]), got " +
            std::to_string(words.size()) + ": '" + std::string(line) + "'");
    }
    Appliance appliance{FieldText(words[0]),
                        FieldText(words[1]),
                        FieldText(words[2]),
                        FieldText(words[3]),
                        FieldText(words[4]),
                        FieldText(words[5]),
                        FieldText(words[6]),
                        words.size() == 8 ? FieldText(words[7]) : "",
                        ""};
    // Every other field may be empty, but RequestHandler looks appliances up by MAC.
    if (appliance.mac.empty()) {
        throw std::runtime_error("an appliance needs a MAC: '" + std::string(line) + "'");
    }
    return appliance;
}

std::vector<Appliance> LoadApplianceFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read appliance file " + path);
    }
    std::vector<Appliance> appliances;
    std::string line;
    // number counts skipped lines too, so an error names the file's real line.
    for (int number = 1; std::getline(file, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        try {
            appliances.push_back(ParseAppliance(line));
        } catch (const std::runtime_error& error) {
            // Adds a path:line prefix, for example "a.txt:4: an appliance needs 7 or 8 fields
            // ...".
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    return appliances;
}

std::vector<Appliance> GenerateAppliances(std::size_t count, std::size_t firstNumber) {
    std::vector<Appliance> appliances;
    appliances.reserve(count);
    for (std::size_t n = firstNumber; n < firstNumber + count; ++n) {
        appliances.push_back(
            {"02-00-00-" + HexOctet(n >> 16) + "-" + HexOctet(n >> 8) + "-" + HexOctet(n),
             "172.30." + Octet(n >> 8) + "." + Octet(n), "sim-" + std::to_string(n), "27374",
             n % 2 == 0 ? "1" : "0", "255.255.0.0", "172.30.0.1", "", ""});
    }
    return appliances;
}

std::string DiscoverResponse(const Appliance& appliance) {
    return protocol::BuildRequest(
        "DISCOVER RESPONSE",
        {appliance.mac, appliance.configIp, appliance.serverRef, appliance.configPort,
         appliance.secureConfig, appliance.configMask, appliance.gateway});
}

Appliance DefaultAppliance() {
    // Seven fields, so the sample has no password.
    return ParseAppliance(
        "02-1A-2B-3C-4D-5E 192.168.10.20 Rack2-East 27374 1 255.255.255.0 192.168.10.1");
}

}  // namespace sim
