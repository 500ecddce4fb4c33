// Builds the data the proofing library carries: the hyphenation pattern texts in TeX notation,
// the English hyphenation dictionary (word list with break marks, front-coded, raw DEFLATE) and
// the English spelling variant list, from Debian's hyphen-* and wamerican/wbritish packages, and
// embeds them with the hand-kept supplement lists into one C++ source.
//
// usage: generate <out.cpp> <hyphen dir> <american words> <british words> <en supplement> <ru supplement>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "generate: cannot read " << path << "\n";
    std::exit(1);
  }
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void append_utf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// ISO 8859-2 bytes 0xA0-0xFF.
const unsigned kLatin2[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

std::string to_utf8(const std::string& bytes, const std::string& charset) {
  if (charset.find("UTF-8") != std::string::npos)
    return bytes;
  bool latin2 = charset.find("8859-2") != std::string::npos;
  std::string out;
  for (unsigned char b : bytes) {
    if (b < 0x80)
      out.push_back(static_cast<char>(b));
    else
      append_utf8(out, latin2 && b >= 0xA0 ? kLatin2[b - 0xA0] : b);
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos)
    return {};
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool is_keyword_line(const std::string& line) {
  for (const char* k : {"LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUND", "NOHYPHEN", "NEXTLEVEL"})
    if (line.rfind(k, 0) == 0)
      return true;
  return false;
}

struct PatternFile {
  std::vector<std::string> patterns;  // UTF-8, Liang notation
};

// Reads a libhyphen pattern file: first line the charset, then one pattern per line. A file
// with NEXTLEVEL keeps only the patterns of the last level (the plain word patterns).
PatternFile read_hyphen_file(const std::string& path, bool ascii_only) {
  std::string raw = read_all(path);
  std::size_t eol = raw.find('\n');
  std::string charset = raw.substr(0, eol);
  std::vector<std::string> lines = lines_of(to_utf8(raw.substr(eol + 1), charset));
  std::size_t first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (trim(lines[i]) == "NEXTLEVEL")
      first = i + 1;
  PatternFile file;
  for (std::size_t i = first; i < lines.size(); ++i) {
    std::string line = trim(lines[i]);
    if (line.empty() || line[0] == '#' || line[0] == '%' || is_keyword_line(line))
      continue;
    if (line.find_first_of("/= \t") != std::string::npos)
      continue;
    if (ascii_only && line.find_first_not_of("abcdefghijklmnopqrstuvwxyz.'0123456789") != std::string::npos)
      continue;
    file.patterns.push_back(line);
  }
  return file;
}

std::string tex_text(const PatternFile& file, const std::string& title, const std::string& source) {
  std::string out =
      "% " + title + "\n% Converted from " + source + " (Debian hyphen packages).\n\\patterns{\n";
  for (const auto& p : file.patterns)
    out += p + "\n";
  out += "}\n";
  return out;
}

// Liang hyphenation over ASCII words, for marking the English word list.
class Liang {
 public:
  explicit Liang(const PatternFile& file) {
    for (const auto& p : file.patterns) {
      std::string letters;
      std::vector<int> digits{0};
      for (char c : p) {
        if (c >= '0' && c <= '9')
          digits.back() = c - '0';
        else
          letters.push_back(c), digits.push_back(0);
      }
      max_ = std::max(max_, letters.size());
      table_[letters] = digits;
    }
  }
  std::vector<int> values(const std::string& word) const {
    std::string w = "." + word + ".";
    std::vector<int> v(w.size() + 1, 0);
    for (std::size_t s = 0; s < w.size(); ++s)
      for (std::size_t n = 1; n <= max_ && s + n <= w.size(); ++n) {
        auto it = table_.find(w.substr(s, n));
        if (it == table_.end())
          continue;
        for (std::size_t j = 0; j < it->second.size(); ++j)
          v[s + j] = std::max(v[s + j], it->second[j]);
      }
    return v;
  }

 private:
  std::unordered_map<std::string, std::vector<int>> table_;
  std::size_t max_ = 0;
};

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return s;
}

std::size_t char_count(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char b : s)
    n += (b & 0xC0) != 0x80;
  return n;
}

// Lower-cases the Latin-1 letters that word lists carry (À-Þ), byte-wise on UTF-8.
std::string lower_word(const std::string& word) {
  std::string out = lower_ascii(word);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    auto b0 = static_cast<unsigned char>(out[i]);
    auto b1 = static_cast<unsigned char>(out[i + 1]);
    if (b0 == 0xC3 && b1 >= 0x80 && b1 <= 0x9E && b1 != 0x97)
      out[i + 1] = static_cast<char>(b1 + 0x20);
  }
  return out;
}

std::string hyphenation_dictionary(const std::string& words_path, const Liang& liang) {
  std::set<std::string> words;
  for (const auto& line : lines_of(read_all(words_path))) {
    std::string w = lower_word(trim(line));
    if (w.empty() || char_count(w) > 45)
      continue;
    words.insert(w);
  }
  std::string body = "VLHYPH1\n";
  std::string previous;
  bool first = true;
  for (const auto& w : words) {
    std::string marked;
    bool plain = w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    if (plain && w.size() >= 5) {
      std::vector<int> v = liang.values(w);
      // Two letters before a break and three after, as the source patterns expect.
      for (std::size_t i = 0; i < w.size(); ++i) {
        if (i >= 2 && w.size() - i >= 3 && v[i + 1] % 2 == 1)
          marked.push_back('-');
        marked.push_back(w[i]);
      }
    } else {
      marked = w;
    }
    std::size_t shared = 0;
    while (!first && shared < 255 && shared < previous.size() && shared < marked.size() &&
           previous[shared] == marked[shared])
      ++shared;
    body.push_back(static_cast<char>(shared));
    body += marked.substr(shared);
    body.push_back('\n');
    previous = marked;
    first = false;
  }
  std::string out(compressBound(static_cast<uLong>(body.size())) + 64, '\0');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(body.data());
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
    std::cerr << "generate: deflate failed\n";
    std::exit(1);
  }
  out.resize(z.total_out);
  deflateEnd(&z);
  std::cerr << "generate: English hyphenation dictionary: " << words.size() << " words, " << body.size()
            << " bytes, " << out.size() << " deflated\n";
  return out;
}

std::set<std::string> word_set(const std::string& path) {
  std::set<std::string> out;
  for (const auto& line : lines_of(read_all(path))) {
    std::string w = trim(line);
    if (!w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
      out.insert(w);
  }
  return out;
}

// Pairs of American and British spellings of one word, found by family in the two word lists:
// a form only the American list has and its counterpart only the British list has.
std::string variant_list(const std::string& american_path, const std::string& british_path) {
  std::set<std::string> us = word_set(american_path);
  std::set<std::string> gb = word_set(british_path);
  auto only_us = [&](const std::string& w) { return us.contains(w) && !gb.contains(w); };
  auto only_gb = [&](const std::string& w) { return gb.contains(w) && !us.contains(w); };
  struct Family {
    const char* heading;
    const char* policy;
    std::string us_end, gb_end;
    std::size_t limit;
  };
  const Family families[] = {
      {"-or / -our", "ubb", "or", "our", 80},      {"-er / -re", "ubb", "er", "re", 40},
      {"-ize / -ise", "uu*", "ize", "ise", 120},   {"-yze / -yse", "u*b", "yze", "yse", 10},
      {"-ense / -ence", "u**", "ense", "ence", 6}, {"-og / -ogue", "*bb", "og", "ogue", 10},
  };
  std::string out =
      "# English spelling variants: POLICY AMERICAN BRITISH.\n"
      "# POLICY has one letter per dialect (United States, Canada, British spelling):\n"
      "# u only the American form is right, b only the British form, * both.\n";
  std::size_t total = 0;
  for (const auto& family : families) {
    out += "\n# " + std::string(family.heading) + "\n";
    std::size_t n = 0;
    for (const auto& a : us) {
      if (n >= family.limit)
        break;
      if (a.size() <= family.us_end.size() + 1 || !a.ends_with(family.us_end))
        continue;
      std::string b = a.substr(0, a.size() - family.us_end.size()) + family.gb_end;
      if (!only_us(a) || !only_gb(b))
        continue;
      out += std::string(family.policy) + " " + a + " " + b + "\n";
      ++n;
    }
    total += n;
  }
  // Doubled l before an ending: traveled / travelled.
  out += "\n# doubled l\n";
  std::size_t doubled = 0;
  for (const auto& a : us) {
    if (doubled >= 40)
      break;
    for (const char* ending : {"ed", "ing", "er"}) {
      std::string e = ending;
      if (!a.ends_with("l" + e) || a.ends_with("ll" + e))
        continue;
      std::string b = a.substr(0, a.size() - e.size()) + "l" + e;
      if (only_us(a) && only_gb(b)) {
        out += "*bb " + a + " " + b + "\n";
        ++doubled;
      }
    }
  }
  total += doubled;
  std::cerr << "generate: English spelling variants: " << total << " entries\n";
  return out;
}

void emit(std::ofstream& out, const std::string& name, const std::string& bytes) {
  out << "extern const unsigned char " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0)
      out << "\n";
    out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ",";
  }
  out << "0};\nextern const std::size_t " << name << "_size = " << bytes.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: generate <out.cpp> <hyphen dir> <american words> <british words> <en supplement> "
                 "<ru supplement>\n";
    return 2;
  }
  std::string dir = argv[2];
  PatternFile en = read_hyphen_file(dir + "/hyph_en_US.dic", true);
  PatternFile de = read_hyphen_file(dir + "/hyph_de_DE.dic", false);
  PatternFile it = read_hyphen_file(dir + "/hyph_it_IT.dic", false);
  PatternFile pl = read_hyphen_file(dir + "/hyph_pl_PL.dic", false);
  PatternFile pt = read_hyphen_file(dir + "/hyph_pt_PT.dic", false);
  Liang liang(en);

  std::ofstream out(argv[1], std::ios::binary);
  out << "// Generated by scrivlane/proof/data/generate.cpp; do not edit.\n#include <cstddef>\n"
         "namespace scrivlane_proof::data {\n";
  emit(out, "kEnUsPatterns", tex_text(en, "US English hyphenation patterns", "hyph_en_US.dic"));
  emit(out, "kDePatterns",
       tex_text(de, "German hyphenation patterns (reformed orthography)", "hyph_de_DE.dic"));
  emit(out, "kItPatterns", tex_text(it, "Hyphenation patterns for Italian", "hyph_it_IT.dic"));
  emit(out, "kPlPatterns", tex_text(pl, "Hyphenation patterns for Polish", "hyph_pl_PL.dic"));
  emit(out, "kPtPatterns", tex_text(pt, "Hyphenation patterns for Portuguese", "hyph_pt_PT.dic"));
  emit(out, "kEnHyphenationDictionary", hyphenation_dictionary(argv[3], liang));
  emit(out, "kEnVariantList", variant_list(argv[3], argv[4]));
  emit(out, "kEnSupplement", read_all(argv[5]));
  emit(out, "kRuSupplement", read_all(argv[6]));
  out << "}  // namespace scrivlane_proof::data\n";
  std::cerr << "generate: patterns en " << en.patterns.size() << ", de " << de.patterns.size() << ", it "
            << it.patterns.size() << ", pl " << pl.patterns.size() << ", pt " << pt.patterns.size() << "\n";
  return out ? 0 : 1;
}
