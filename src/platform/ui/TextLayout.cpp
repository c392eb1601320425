#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Fonts.h"

namespace qz {
namespace {

struct Metrics {
    float ascent;
    float descent;
    float lineSkip;
};

TTF_Font* FontOf(const TextStyle& s) {
    return Fonts::Get(int(std::lround(s.size)), s.bold, s.italic);
}

Metrics MetricsOf(const TextStyle& s) {
    if (TTF_Font* f = FontOf(s))
        return {float(TTF_FontAscent(f)), float(-TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
    return {s.size * 0.93f, s.size * 0.24f, s.size * 1.17f}; // DejaVu Sans proportions
}

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte length of the first `n` code points.
size_t PrefixBytes(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --n;
    }
    return i;
}

struct Token {
    enum Kind { Word, Space, Newline } kind;
    std::string text;
    TextStyle style;
};

std::vector<Token> Tokenize(const std::vector<StyledSpan>& spans) {
    std::vector<Token> out;
    for (const StyledSpan& span : spans) {
        const std::string& t = span.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                out.push_back({Token::Newline, "", span.style});
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t'))
                    ++j;
                out.push_back({Token::Space, std::string(j - i, ' '), span.style});
                i = j;
            } else if (t[i] == '\r') {
                ++i;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '\n' && t[j] != '\r')
                    ++j;
                out.push_back({Token::Word, t.substr(i, j - i), span.style});
                i = j;
            }
        }
    }
    return out;
}

class LineBuilder {
public:
    explicit LineBuilder(const TextSettings& s) : s_(s) {}

    float x() const { return x_; }
    bool hasContent() const { return hasContent_; }

    void Append(const std::string& text, const TextStyle& style, bool isSpace) {
        if (text.empty()) return;
        TextLine& line = Current();
        if (!line.runs.empty() && line.runs.back().style == style) {
            PlacedRun& r = line.runs.back();
            r.text += text;
            r.width = MeasureText(r.text, style);
            x_ = r.x + r.width;
        } else {
            float w = MeasureText(text, style);
            line.runs.push_back({text, style, x_, w});
            x_ += w;
        }
        hasContent_ = hasContent_ || !isSpace;
    }

    void Break() {
        Finish(Current());
        open_ = false;
        x_ = 0;
        hasContent_ = false;
    }

    TextLayout Done() {
        if (open_) Finish(Current());
        TextLayout out;
        float top = 0;
        for (TextLine& line : lines_) {
            line.top = top;
            top += line.height;
            out.width = std::max(out.width, line.width);
        }
        out.height = top;
        out.lines = std::move(lines_);
        return out;
    }

private:
    TextLine& Current() {
        if (!open_) {
            lines_.emplace_back();
            open_ = true;
        }
        return lines_.back();
    }

    void Finish(TextLine& line) {
        // Trailing spaces take no width.
        while (!line.runs.empty()) {
            PlacedRun& r = line.runs.back();
            size_t end = r.text.find_last_not_of(' ');
            if (end == std::string::npos) {
                line.runs.pop_back();
                continue;
            }
            if (end + 1 < r.text.size()) {
                r.text.resize(end + 1);
                r.width = MeasureText(r.text, r.style);
            }
            break;
        }
        line.width = line.runs.empty() ? 0.0f : line.runs.back().x + line.runs.back().width;
        Metrics m = MetricsOf(s_.base);
        if (!line.runs.empty()) m = {0, 0, 0};
        for (const PlacedRun& r : line.runs) {
            Metrics rm = MetricsOf(r.style);
            m.ascent = std::max(m.ascent, rm.ascent);
            m.descent = std::max(m.descent, rm.descent);
            m.lineSkip = std::max(m.lineSkip, rm.lineSkip);
        }
        line.ascent = m.ascent;
        line.height = std::max(m.lineSkip, m.ascent + m.descent) * s_.lineSpacing;
    }

    const TextSettings& s_;
    std::vector<TextLine> lines_;
    bool open_ = false;
    float x_ = 0;
    bool hasContent_ = false;
};

} // namespace

float MeasureText(const std::string& text, const TextStyle& style) {
    if (text.empty()) return 0.0f;
    if (TTF_Font* f = FontOf(style)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return float(w);
    }
    return float(CodepointCount(text)) * style.size * 0.55f;
}

TextLayout LayOutText(const TextSettings& s) {
    std::vector<StyledSpan> spans = ParseRichText(s.text, s.base, s.richText);
    std::vector<Token> tokens = Tokenize(spans);
    LineBuilder lb(s);
    const bool wrap = s.wrap && s.wrapWidth > 0;
    bool wrappedLine = false; // the current line began at a wrap, not a newline
    for (const Token& tok : tokens) {
        switch (tok.kind) {
        case Token::Newline:
            lb.Break();
            wrappedLine = false;
            break;
        case Token::Space:
            if (wrappedLine && !lb.hasContent()) break; // no leading spaces on a wrapped line
            lb.Append(tok.text, tok.style, true);
            break;
        case Token::Word: {
            std::string word = tok.text;
            float w = MeasureText(word, tok.style);
            if (wrap && lb.hasContent() && lb.x() + w > s.wrapWidth) {
                lb.Break();
                wrappedLine = true;
            }
            // A word wider than the whole line is cut between characters.
            while (wrap && lb.x() + w > s.wrapWidth && CodepointCount(word) > 1) {
                size_t n = CodepointCount(word), fit = 0;
                for (size_t k = 1; k <= n; ++k) {
                    if (lb.x() + MeasureText(word.substr(0, PrefixBytes(word, k)), tok.style) > s.wrapWidth)
                        break;
                    fit = k;
                }
                if (fit == 0 && lb.hasContent()) {
                    lb.Break();
                    wrappedLine = true;
                    continue;
                }
                fit = std::max<size_t>(fit, 1);
                size_t bytes = PrefixBytes(word, fit);
                lb.Append(word.substr(0, bytes), tok.style, false);
                word = word.substr(bytes);
                lb.Break();
                wrappedLine = true;
                w = MeasureText(word, tok.style);
            }
            lb.Append(word, tok.style, false);
            break;
        }
        }
    }
    return lb.Done();
}

} // namespace qz
