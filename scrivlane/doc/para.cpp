#include "scrivlane/doc/para.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

std::atomic<std::uint64_t> g_change_stamp{1};

EditResult<> check_offset(const std::string& text, std::uint64_t off) {
  if (!utf8::is_boundary(text, off))
    return std::unexpected(EditError::bad_offset(off));
  return {};
}

EditResult<> check_range(const std::string& text, std::uint64_t lo, std::uint64_t hi) {
  if (auto r = check_offset(text, lo); !r)
    return r;
  return check_offset(text, hi);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

}  // namespace

std::uint64_t next_change_stamp() {
  return g_change_stamp.fetch_add(1, std::memory_order_seq_cst);
}

Paragraph::Paragraph() : rev(next_change_stamp()) {}

Paragraph Paragraph::with_text(std::string_view text, const CharProps& props) {
  Paragraph p;
  p.text = utf8::strip_object_chars(text);
  if (!p.text.empty())
    p.runs.push_back(Run{p.text.size(), props});
  p.mark = props;
  return p;
}

Paragraph Paragraph::with_style(Paragraph p, std::string_view style) {
  p.props.style = std::string(style);
  return p;
}

void Paragraph::normalize_runs() {
  const std::uint64_t total = text.size();
  std::vector<Run> kept;
  kept.reserve(runs.size());
  std::uint64_t c = 0;
  for (Run& run : runs) {
    std::uint64_t end = std::min(saturating_add(c, run.len), total);
    while (end < total && !utf8::is_boundary(text, end))
      ++end;
    if (end == c)
      continue;
    if (!kept.empty() && kept.back().props == run.props)
      kept.back().len += end - c;
    else
      kept.push_back(Run{end - c, std::move(run.props)});
    c = end;
  }
  if (c < total) {
    if (kept.empty())
      kept.push_back(Run{total, mark});
    else
      kept.back().len += total - c;
  }
  runs = std::move(kept);
}

void Paragraph::insert_run(std::uint64_t off, std::uint64_t len, const CharProps& props) {
  std::uint64_t start = 0;
  std::size_t i = 0;
  for (; i < runs.size(); ++i) {
    const std::uint64_t end = start + runs[i].len;
    if (start >= off)
      break;
    if (start < off && end > off) {
      Run tail{end - off, runs[i].props};
      runs[i].len = off - start;
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, Run{len, props});
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 2, std::move(tail));
      normalize_runs();
      return;
    }
    start = end;
  }
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), Run{len, props});
  normalize_runs();
}

EditResult<std::uint64_t> Paragraph::insert_text(std::uint64_t off, std::string_view s, const CharProps& p) {
  if (auto r = check_offset(text, off); !r)
    return std::unexpected(r.error());
  std::string clean = utf8::strip_object_chars(s);
  if (clean.empty())
    return 0;
  text.insert(off, clean);
  insert_run(off, clean.size(), p);
  renew_stamp();
  return clean.size();
}

EditResult<> Paragraph::insert_object(std::uint64_t off, InlineObject object, const CharProps& p) {
  if (auto r = check_offset(text, off); !r)
    return r;
  const std::size_t k = utf8::count_objects(text, off);
  text.insert(off, utf8::kObjectChar);
  objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(std::min(k, objects.size())),
                 std::move(object));
  insert_run(off, 3, p);
  renew_stamp();
  return {};
}

EditResult<> Paragraph::delete_range(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
  if (auto r = check_range(text, lo, hi); !r)
    return r;
  if (lo == hi)
    return {};
  if (lo == 0 && hi == text.size()) {
    auto first = std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.len > 0; });
    if (first != runs.end()) {
      CharProps taken = first->props;
      taken.ins = std::move(mark.ins);
      taken.del = std::move(mark.del);
      taken.fmtChange = std::move(mark.fmtChange);
      mark = std::move(taken);
    }
  }
  const std::size_t k1 = utf8::count_objects(text, lo), k2 = utf8::count_objects(text, hi);
  if (k1 < k2 && objects.size() >= k2)
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(k1),
                  objects.begin() + static_cast<std::ptrdiff_t>(k2));
  text.erase(lo, hi - lo);
  std::uint64_t start = 0;
  for (Run& run : runs) {
    const std::uint64_t end = start + run.len;
    const std::uint64_t a0 = std::max(start, lo), b0 = std::min(end, hi);
    if (b0 > a0)
      run.len -= b0 - a0;
    start = end;
  }
  normalize_runs();
  renew_stamp();
  return {};
}

EditResult<> Paragraph::delete_range_keeping(std::uint64_t a,
                                             std::uint64_t b,
                                             const std::vector<std::uint64_t>& keep) {
  const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
  std::vector<std::uint64_t> kept;
  for (std::uint64_t p : keep)
    if (lo <= p && p + 3 <= hi && utf8::is_boundary(text, p) && utf8::is_object_at(text, p))
      kept.push_back(p);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  if (kept.empty())
    return delete_range(lo, hi);
  std::vector<ByteRange> pieces;
  std::uint64_t from = lo;
  for (std::uint64_t p : kept) {
    pieces.emplace_back(from, p);
    from = p + 3;
  }
  pieces.emplace_back(from, hi);
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it->first >= it->second)
      continue;
    if (auto r = delete_range(it->first, it->second); !r)
      return r;
  }
  return {};
}

EditResult<> Paragraph::format_range(std::uint64_t a,
                                     std::uint64_t b,
                                     const std::function<void(CharProps&)>& change) {
  const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
  if (auto r = check_range(text, lo, hi); !r)
    return r;
  if (lo == hi)
    return {};
  std::vector<Run> out;
  out.reserve(runs.size() + 2);
  std::uint64_t s = 0;
  for (const Run& run : runs) {
    const std::uint64_t e = s + run.len;
    const std::uint64_t cut1 = std::clamp(lo, s, e), cut2 = std::clamp(hi, s, e);
    if (cut1 > s)
      out.push_back(Run{cut1 - s, run.props});
    if (cut2 > cut1) {
      Run inside{cut2 - cut1, run.props};
      change(inside.props);
      out.push_back(std::move(inside));
    }
    if (e > cut2)
      out.push_back(Run{e - cut2, run.props});
    s = e;
  }
  runs = std::move(out);
  normalize_runs();
  renew_stamp();
  return {};
}

EditResult<Paragraph> Paragraph::split_off(std::uint64_t off) {
  if (auto r = check_offset(text, off); !r)
    return std::unexpected(r.error());
  Paragraph tail;  // draws its stamp now
  const std::size_t k = utf8::count_objects(text, off);
  const bool was_empty = text.empty();
  tail.text = text.substr(off);
  text.erase(off);
  if (k <= objects.size()) {
    tail.objects.assign(std::make_move_iterator(objects.begin() + static_cast<std::ptrdiff_t>(k)),
                        std::make_move_iterator(objects.end()));
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(k), objects.end());
  }
  std::vector<Run> head_runs;
  std::uint64_t s = 0;
  for (Run& run : runs) {
    const std::uint64_t e = s + run.len;
    if (e <= off) {
      head_runs.push_back(std::move(run));
    } else if (s >= off) {
      tail.runs.push_back(std::move(run));
    } else {
      tail.runs.push_back(Run{e - off, run.props});
      head_runs.push_back(Run{off - s, std::move(run.props)});
    }
    s = e;
  }
  runs = std::move(head_runs);
  // The properties in effect before the offset: those of the head's run that ends there.
  const CharProps* before = nullptr;
  std::uint64_t pos = 0;
  for (const Run& run : runs) {
    pos += run.len;
    if (pos == off && run.len > 0)
      before = &run.props;
  }
  tail.props = props;
  tail.section = std::move(section);
  section.reset();
  if (off == 0 && !was_empty)
    tail.mark = mark;
  else
    tail.mark = (before ? *before : mark).without_link();
  tail.normalize_runs();
  normalize_runs();
  renew_stamp();
  return tail;
}

void Paragraph::append(Paragraph other) {
  text += other.text;
  for (Run& run : other.runs)
    runs.push_back(std::move(run));
  for (InlineObject& obj : other.objects)
    objects.push_back(std::move(obj));
  if (other.section)
    section = std::move(other.section);
  normalize_runs();
  renew_stamp();
}

}  // namespace scrivlane_doc
