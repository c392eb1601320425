#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace qz {
namespace {

std::optional<SDL_Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    static const std::pair<const char*, SDL_Color> kNames[] = {
        {"red", {255, 0, 0, 255}},       {"green", {0, 255, 0, 255}},    {"blue", {0, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},      {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}},
    };
    for (const auto& [name, c] : kNames)
        if (v == name) return c;
    if (v.empty() || v[0] != '#') return std::nullopt;
    std::string_view hex = v.substr(1);
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    auto byteAt = [&](size_t i, size_t len) {
        unsigned value = 0;
        std::from_chars(hex.data() + i, hex.data() + i + len, value, 16);
        return Uint8(len == 1 ? value * 17 : value);
    };
    if (hex.size() == 3) return SDL_Color{byteAt(0, 1), byteAt(1, 1), byteAt(2, 1), 255};
    if (hex.size() == 6) return SDL_Color{byteAt(0, 2), byteAt(2, 2), byteAt(4, 2), 255};
    if (hex.size() == 8) return SDL_Color{byteAt(0, 2), byteAt(2, 2), byteAt(4, 2), byteAt(6, 2)};
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v, float current) {
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || ptr != v.data() + v.size() || value <= 0) return std::nullopt;
    return percent ? current * value / 100.0f : value;
}

} // namespace

std::vector<StyledSpan> ParseRichText(std::string_view text, const TextStyle& base, bool rich) {
    std::vector<StyledSpan> out;
    if (!rich) {
        if (!text.empty()) out.push_back({std::string(text), base});
        return out;
    }
    // One stack per tag kind, so closing tags undo their own kind only.
    std::vector<bool> boldStack, italicStack;
    std::vector<std::pair<bool, SDL_Color>> colorStack;
    std::vector<float> sizeStack;
    TextStyle style = base;
    std::string pending;

    auto flush = [&] {
        if (pending.empty()) return;
        if (!out.empty() && out.back().style == style)
            out.back().text += pending;
        else
            out.push_back({pending, style});
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            pending += text[i++];
            continue;
        }
        size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            pending.append(text.substr(i));
            break;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        TextStyle next = style;
        if (tag == "b") {
            boldStack.push_back(style.bold);
            next.bold = true;
        } else if (tag == "/b" && !boldStack.empty()) {
            next.bold = boldStack.back();
            boldStack.pop_back();
        } else if (tag == "i") {
            italicStack.push_back(style.italic);
            next.italic = true;
        } else if (tag == "/i" && !italicStack.empty()) {
            next.italic = italicStack.back();
            italicStack.pop_back();
        } else if (tag.substr(0, 6) == "color=") {
            if (auto c = ParseColor(tag.substr(6))) {
                colorStack.push_back({style.hasColor, style.color});
                next.hasColor = true;
                next.color = *c;
            } else {
                handled = false;
            }
        } else if (tag == "/color" && !colorStack.empty()) {
            next.hasColor = colorStack.back().first;
            next.color = colorStack.back().second;
            colorStack.pop_back();
        } else if (tag.substr(0, 5) == "size=") {
            if (auto s = ParseSize(tag.substr(5), style.size)) {
                sizeStack.push_back(style.size);
                next.size = *s;
            } else {
                handled = false;
            }
        } else if (tag == "/size" && !sizeStack.empty()) {
            next.size = sizeStack.back();
            sizeStack.pop_back();
        } else {
            handled = false;
        }
        if (!handled) {
            pending += '<';
            ++i;
            continue;
        }
        flush();
        style = next;
        i = close + 1;
    }
    flush();
    return out;
}

} // namespace qz
