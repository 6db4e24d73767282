/*
 * Turns a finished SessionLog into a JSON Lines file, an HTML report of one session or an HTML
 * comparison of two. Figures walks the events and warnings once, and its totals feed the tables,
 * the revenue chart and the JSON summary, while Timeline draws straight from the log's spans,
 * events and warnings. The HTML is built as a string in memory and written in one go; the JSON
 * goes to the stream line by line. The log is only read, so it should be complete before a writer
 * is called. A writer that cannot open or finish its file returns false and puts a sentence in
 * why.
 */
#include "sim/SessionReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Format.h"

namespace app {
namespace {

using nlohmann::json;

// Lane order on the timeline, top to bottom. Render compares these names with an event's format
// letter for letter, so an event whose format is spelled otherwise gets no mark in these lanes.
const std::vector<std::string> kFormats = {"Banner", "MREC", "Interstitial", "Rewarded", "App Open"};

// Cuts to tenths instead of rounding, and lets the minutes run past 59: 75.38 s gives "1:15.3" and
// 3700 s gives "61:40.0".
std::string Clock(double t) {
    int s = static_cast<int>(std::floor(t));
    return fmt::format("{}:{:02}.{}", s / 60, s % 60, static_cast<int>((t - s) * 10));
}

// Four decimals keep the revenue of a single impression visible, such as $0.0042. A negative value
// would get its sign after the dollar, so the comparison passes absolute values and puts the sign
// in front itself.
std::string Money(double v) {
    return fmt::format("${:.4f}", v);
}

// A stable colour per name (networks, scenes).
std::string ColourOf(std::string_view name) {
    // The hash picks an index into this list, so adding, removing or reordering entries changes
    // the colours of names in new reports against older ones.
    static const char* kPalette[] = {"#4e79a7", "#f28e2b", "#59a14f", "#b07aa1", "#76b7b2",
                                     "#edc948", "#ff9da7", "#9c755f", "#bab0ac", "#e15759"};
    uint64_t h = 1469598103934665603ull;  // 64 bits on every target, so a name keeps its colour
    // Xor then multiply, as FNV-1a does. The cast stops bytes above 127 from being sign-extended
    // where char is signed, which would give a name with such bytes another colour on those
    // targets.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return kPalette[h % std::size(kPalette)];
}

// Discards whatever the file held before. Binary mode keeps '\n' as one byte on every platform.
// The text in why is touched only on failure.
bool Open(std::ofstream& out, const std::string& path, std::string& why) {
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "cannot open " + path + " for writing";
        return false;
    }
    return true;
}

// Closing flushes the buffer, so a full disk may show up only here. Stream errors stick, so a
// failed write earlier on is caught by the same test and the writers need not check each line.
bool Close(std::ofstream& out, const std::string& path, std::string& why) {
    out.close();
    if (out.fail()) {
        why = "could not finish writing " + path;
        return false;
    }
    return true;
}

// The closing record of the JSON Lines file. The three inner objects start as json::object() so
// that an empty map is written as {} and not as null.
json SummaryJson(const SessionLog& log, const SessionFigures& f) {
    json byFormat = json::object();
    for (const auto& [format, m] : f.byFormat)
        byFormat[format] = {{"impressions", m.impressions}, {"revenue", m.revenue}};
    json warnings = json::object();
    for (const auto& [rule, n] : f.warningsByRule) warnings[rule] = n;
    json player = json::object();
    for (const auto& [what, n] : log.player) player[what] = n;
    // The JSON library reads a braced list as an object only if each entry is a pair that starts
    // with a string; a stray third value in one entry would turn the whole record into an array.
    return {{"type", "summary"},
            {"duration", log.duration},
            {"frames", log.frames},
            {"cpu_seconds", log.cpuSeconds},
            {"revenue", f.revenue},
            {"impressions", f.impressions},
            {"by_format", byFormat},
            {"rewards_offered", f.rewardsOffered},
            {"rewards_paid", f.rewardsPaid},
            {"rewards_refused", f.rewardsRefused},
            {"warnings", warnings},
            {"log_warnings", log.logWarnings},
            {"log_errors", log.logErrors},
            {"player", player}};
}

// --- HTML pieces ---------------------------------------------------------------------------

constexpr double kLabelWidth = 150, kPlotWidth = 1240, kLaneHeight = 20;

// The timeline keeps 1,240 px for half an hour and grows with longer sessions (the page scrolls
// sideways), so that the events of a two-hour session do not run together.
double PlotWidth(double duration) {
    // 1800 s or less gets the base 1240 px, 7200 s gets 4960 px, and from eight hours on the width
    // stays at 19840 px. Past that point the seconds are squeezed together again.
    return std::clamp(duration / 1800.0 * kPlotWidth, kPlotWidth, 16 * kPlotWidth);
}

// The time between two labelled grid lines: the shortest of the usual steps that leaves 70 px.
double TickStep(double duration, double width) {
    // For 1800 s on 1240 px, a 60 s step is 41 px and too tight, while 120 s is 83 px and is
    // taken. The duration must be above zero; Render passes 1 for an empty session.
    for (double step : {10.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0})
        if (step / duration * width >= 70.0) return step;
    // Reached only by sessions so long that, with the width capped, even hourly lines would stand
    // closer than 70 px.
    return 7200.0;
}

// "4:30", or "1:04:30" from an hour on.
std::string TickLabel(double t) {
    int s = static_cast<int>(t);
    if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

// Draws one session as SVG, top to bottom. y is the top edge of the current row: LaneLabel, Bars
// and Mark draw at it without moving it, so several can share a row, and Lane or Render then steps
// it down. Output piles up in svg, so each object is good for one Render. It holds a reference to
// the log, which must outlive it.
struct Timeline {
    const SessionLog& log;
    std::ostringstream svg;
    // Leaves room above the first lane for the heading, whose baseline is at 14.
    double y = 24;

    // Maps seconds to pixels to the right of the label column: with 1800 s, t = 900 lands at 150 +
    // 0.5 * 1240 = 770. Times outside the session stick to its edges, and a zero duration counts
    // as 1 to avoid dividing by zero.
    double X(double t) const {
        double d = log.duration > 0 ? log.duration : 1;
        return kLabelWidth + std::clamp(t / d, 0.0, 1.0) * PlotWidth(log.duration);
    }
    // Call this before drawing anything else in the row: later SVG elements paint over earlier
    // ones, so the shading would cover bars drawn first.
    void LaneLabel(std::string_view text, bool shaded) {
        if (shaded)
            svg << fmt::format(R"(<rect x="0" y="{}" width="{}" height="{}" fill="#f4f4f4"/>)", y,
                               kLabelWidth + PlotWidth(log.duration), kLaneHeight);
        svg << fmt::format(R"(<text x="4" y="{}" class="lane">{}</text>)", y + 14,
                           engine::format::EscapeXml(text));
    }
    // Draws the spans of one lane in the current row. An empty fixedColour means each bar takes
    // its colour from its label, so equal labels match across lanes and across both timelines of a
    // comparison.
    void Bars(std::string_view lane, std::string_view fixedColour, bool labels) {
        for (const SessionSpan& s : log.spans) {
            if (s.lane != lane) continue;
            // At least one pixel wide, so that a very short span can still be seen. The tooltip
            // gives its real length.
            double x0 = X(s.start), x1 = std::max(X(s.end), x0 + 1);
            std::string colour = fixedColour.empty() ? ColourOf(s.label) : std::string(fixedColour);
            // The first piece leaves the rect element open, because the title must be its child
            // for browsers to show it as the bar's tooltip. The second piece closes it.
            svg << fmt::format(
                       R"(<rect x="{:.1f}" y="{}" width="{:.1f}" height="{}" fill="{}" opacity="0.8">)", x0,
                       y + 3, x1 - x0, kLaneHeight - 6, colour)
                << fmt::format("<title>{} {} – {} ({:.1f} s)</title></rect>",
                               engine::format::EscapeXml(s.label), Clock(s.start), Clock(s.end),
                               s.end - s.start);
            // Allows 8 px per character so that text does not spill over the next bar: a label of
            // 10 needs a bar wider than 80 px. The size counts bytes, so names outside ASCII need
            // more room than their letters suggest.
            if (labels && x1 - x0 > 8.0 * static_cast<double>(s.label.size()))
                svg << fmt::format(R"(<text x="{:.1f}" y="{}" class="band">{}</text>)", x0 + 3, y + 14,
                                   engine::format::EscapeXml(s.label));
        }
    }
    void Lane(std::string_view label, std::string_view lane, std::string_view colour, bool labels,
              bool shaded) {
        LaneLabel(label, shaded);
        Bars(lane, colour, labels);
        y += kLaneHeight;
    }
    // Adds one event to the current row as a small shape with a tooltip. Requests sit near the top
    // edge and reward marks 4 px below the middle, which keeps them apart from other marks of the
    // same moment. Kinds not named here, "paid" among them, draw nothing. A new kind or colour
    // needs its entry in kLegend too.
    void Mark(const SessionEvent& ev) {
        double x = X(ev.t), cy = y + kLaneHeight / 2;
        // Joined raw on purpose: the whole tip is escaped once where it is written, and escaping a
        // part here would escape it twice.
        std::string tip =
            fmt::format("{} {} {} {} {} {}", Clock(ev.t), ev.kind, ev.format, ev.sdk, ev.network, ev.detail);
        // Zero means the event belongs to no reward; the recorder's serials start at 1.
        if (ev.serial) tip += fmt::format(" reward #{}", ev.serial);
        std::string shape;
        if (ev.kind == "request")
            shape = fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1}" y2="{2}" stroke="#999"/>)", x,
                                y + 2, y + 7);
        else if (ev.kind == "fill")
            shape = fmt::format(R"(<circle cx="{:.1f}" cy="{}" r="3" fill="#2ca02c"/>)", x, cy);
        else if (ev.kind == "load_failed")
            shape = fmt::format(
                R"(<path d="M{0:.1f} {1} l6 6 m0 -6 l-6 6" stroke="#d62728" stroke-width="1.5"/>)", x - 3,
                cy - 3);
        else if (ev.kind == "show")
            shape = fmt::format(R"(<path d="M{:.1f} {} l5 5 l-5 5 z" fill="{}"/>)", x, cy - 5,
                                ColourOf(ev.network));
        else if (ev.kind == "close")
            shape = fmt::format(R"(<rect x="{:.1f}" y="{}" width="2" height="12" fill="{}"/>)", x - 1, cy - 6,
                                ev.detail == "watched" ? "#333" : "#ff7f0e");
        else if (ev.kind == "display_failed")
            shape = fmt::format(R"(<path d="M{:.1f} {} l5 8 l-10 0 z" fill="#d62728"/>)", x, cy - 4);
        else if (ev.kind == "reward_paid")
            shape = fmt::format(R"(<circle cx="{:.1f}" cy="{}" r="4" fill="#e6b800" stroke="#806600"/>)", x,
                                cy + 4);
        else if (ev.kind == "reward_refused")
            shape = fmt::format(
                R"(<circle cx="{:.1f}" cy="{}" r="4" fill="none" stroke="#ff7f0e" stroke-width="1.5"/>)", x,
                cy + 4);
        else if (ev.kind == "reward_offered")
            shape = fmt::format(R"(<circle cx="{:.1f}" cy="{}" r="2" fill="#e6b800"/>)", x, cy + 4);
        else
            return;
        svg << "<g><title>" << engine::format::EscapeXml(tip) << "</title>" << shape << "</g>";
    }

    // Emits the rows in a fixed order, then the grid, then puts the svg element around it all. The
    // grid and the total height both depend on where y ends up, so neither can be written earlier.
    // New rows belong before the grid.
    std::string Render(std::string_view heading) {
        double d = log.duration > 0 ? log.duration : 1;
        double step = TickStep(d, PlotWidth(d));
        svg << fmt::format(R"(<text x="4" y="14" class="head">{}</text>)",
                           engine::format::EscapeXml(heading));
        // Counts rows so that every second one is shaded. Each row must use lane++ exactly once,
        // or two neighbours get the same background.
        int lane = 0;
        Lane("Scenes", "scene", "", true, lane++ % 2);
        // Two span lanes share this row, so it is put together by hand instead of through Lane.
        // The paused bars come second and lie over the race bars.
        LaneLabel("Race / app paused", lane++ % 2);
        Bars("race", "#59a14f", false);
        Bars("background", "#555", false);
        y += kLaneHeight;
        Lane("Banner on screen", "banner", "", true, lane++ % 2);
        Lane("Banner asked for", "banner_wish", "#c6dbef", false, lane++ % 2);
        Lane("MREC on screen", "mrec", "", true, lane++ % 2);
        Lane("MREC asked for", "mrec_wish", "#c6dbef", false, lane++ % 2);
        Lane("Full-screen: MAX", "fullscreen_max", "", true, lane++ % 2);
        Lane("Full-screen: AdMob", "fullscreen_admob", "", true, lane++ % 2);
        for (const std::string& format : kFormats) {
            LaneLabel(format + " events", lane++ % 2);
            // Goes through all events once per format, which keeps each mark in its own row
            // without sorting the log first.
            for (const SessionEvent& ev : log.events)
                if (ev.format == format) Mark(ev);
            y += kLaneHeight;
        }
        Lane("Interstitial gate", "gate_interstitial", "#bbb", false, lane++ % 2);
        Lane("Rewarded gate", "gate_rewarded", "#bbb", false, lane++ % 2);
        Lane("App-open gate", "gate_app_open", "#bbb", false, lane++ % 2);
        Lane("Resume cooldown", "resume_cooldown", "#d9b3ff", false, lane++ % 2);
        Lane("ShowAllAds off", "ads_off", "#e15759", false, lane++ % 2);
        LaneLabel("Player", lane++ % 2);
        for (const SessionEvent& ev : log.events) {
            // These kinds are picked by kind alone, whatever their format, and are drawn here
            // because Mark has no shape for them.
            if (ev.kind != "step" && ev.kind != "skip" && ev.kind != "toast") continue;
            const char* colour = ev.kind == "step" ? "#7b4fa0" : ev.kind == "skip" ? "#ff7f0e" : "#17becf";
            svg << fmt::format(
                R"(<g><title>{} {}: {}</title><circle cx="{:.1f}" cy="{}" r="3" fill="{}"/></g>)",
                Clock(ev.t), ev.kind, engine::format::EscapeXml(ev.detail), X(ev.t), y + kLaneHeight / 2,
                colour);
        }
        y += kLaneHeight;
        LaneLabel("Warnings", lane++ % 2);
        for (const SessionWarning& w : log.warnings)
            svg << fmt::format(
                R"(<g><title>{} {}: {}</title><path d="M{:.1f} {} l5 5 l-5 5 l-5 -5 z" fill="#d62728"/></g>)",
                Clock(w.t), w.rule, engine::format::EscapeXml(w.text), X(w.t), y + 5);
        y += kLaneHeight;
        // The small tolerance keeps the last line when the duration is a multiple of the step:
        // 1800 s with a step of 120 gives 16 lines, from 0 to 1800. Here y is the bottom of the
        // last row, so the lines cross every lane and the labels stand below.
        for (double t = 0; t <= d + 1e-9; t += step) {
            svg << fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="20" y2="{1}" stroke="#ddd"/>)", X(t),
                               y);
            svg << fmt::format(R"(<text x="{:.1f}" y="{}" class="tick">{}</text>)", X(t) - 10, y + 14,
                               TickLabel(t));
        }
        // Room for the tick labels, whose baseline is 14 px below the last row.
        y += 22;
        return fmt::format(
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" class="timeline">)",
                   kLabelWidth + PlotWidth(log.duration) + 10, y) +
               svg.str() + "</svg>\n";
    }
};

// One bar per minute, scaled so that the best minute fills the full 140 px. The chart keeps its
// width whatever the duration, so its bars do not line up with a timeline that has grown past half
// an hour.
std::string RevenueChart(const SessionFigures& f) {
    const double w = 1240, h = 140;
    double top = 0;
    for (double v : f.revenuePerMinute) top = std::max(top, v);
    // Without any revenue the scale would be zero and every height 0/0; with 1 the bars come out
    // flat.
    if (top <= 0) top = 1;
    size_t n = std::max<size_t>(1, f.revenuePerMinute.size());
    double bar = w / static_cast<double>(n);
    std::string out =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)", w + 160, h + 30);
    out += fmt::format(R"(<text x="4" y="14" class="lane">max {}/min</text>)", Money(top));
    for (size_t i = 0; i < f.revenuePerMinute.size(); ++i) {
        // SVG's y axis points down, so a bar starts at h - bh + 4 and ends at the same base line
        // as the others: the best minute starts at 4, an empty one at 144 with no height.
        double v = f.revenuePerMinute[i], bh = v / top * h;
        out += fmt::format(
            R"(<g><title>minute {}: {}</title><rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#4e79a7"/></g>)",
            i + 1, Money(v), 150 + i * bar, h - bh + 4, std::max(1.0, bar - 2), bh);
        // Above 40 minutes the numbers would run into each other, so only every fifth bar is
        // labelled: 1, 6, 11 and so on.
        if (n <= 40 || i % 5 == 0)
            out += fmt::format(R"(<text x="{:.1f}" y="{}" class="tick">{}</text>)", 150 + i * bar, h + 20,
                               i + 1);
    }
    return out + "</svg>\n";
}

// Put into the page as an argument of fmt::format, not as part of the format string, so the CSS
// braces must stay single. The SVG text classes use fill where the HTML ones use color.
const char* kStyle = R"(<style>
body{font-family:DejaVu Sans,Arial,sans-serif;margin:16px;color:#222;background:#fff}
h1{font-size:20px;margin:4px 0} h2{font-size:16px;margin:18px 0 6px}
table{border-collapse:collapse;font-size:13px;margin:4px 0} td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}
th{background:#eee} td.l,th.l{text-align:left}
.lane{font-size:12px;fill:#333} .band{font-size:11px;fill:#fff} .tick{font-size:11px;fill:#666} .head{font-size:13px;font-weight:bold;fill:#222}
.kpi{display:inline-block;margin:4px 18px 4px 0;font-size:14px} .kpi b{font-size:18px}
.warn{color:#b00} .skip{color:#c60} .legend span{margin-right:14px;font-size:12px}
</style>
)";

// Written by hand: the symbols and colours repeat those in Mark and in the player and warning rows
// of Render, and have to be changed together with them.
const char* kLegend =
    R"(<p class="legend"><span>| request</span><span style="color:#2ca02c">● fill</span><span style="color:#d62728">✕ load failed</span>
<span>▶ show (network colour)</span><span>▮ close (orange: closed early)</span><span style="color:#d62728">▲ display failed</span>
<span style="color:#e6b800">● reward paid</span><span style="color:#ff7f0e">○ reward refused</span><span style="color:#7b4fa0">● player step</span>
<span style="color:#ff7f0e">● skipped step</span><span style="color:#17becf">● toast</span><span style="color:#d62728">◆ warning</span>
<span>grey bars: pacing gate closed</span></p>
)";

// Each entry ends in ';' and the last one is then turned into a full stop. The early return
// matters for that too: without entries the replaced character would be the colon.
std::string PlayerLine(const SessionLog& log) {
    if (log.player.empty()) return "";
    std::string out = "<p>Player:";
    for (const auto& [what, n] : log.player)
        out += fmt::format(" {} {};", engine::format::EscapeXml(what), n);
    out.back() = '.';
    return out + "</p>";
}

std::string Kpis(const SessionLog& log, const SessionFigures& f) {
    return fmt::format(
               R"(<div><span class="kpi">Session <b>{}</b></span><span class="kpi">Revenue <b>{}</b></span><span class="kpi">Impressions <b>{}</b></span><span class="kpi">Rewards paid <b>{}</b> / refused <b>{}</b></span><span class="kpi">Warnings <b class="{}">{}</b></span><span class="kpi">Frames {} in {:.1f} s of CPU</span></div>)",
               Clock(log.duration), Money(f.revenue), f.impressions, f.rewardsPaid, f.rewardsRefused,
               log.warnings.empty() ? "" : "warn", log.warnings.size(), log.frames, log.cpuSeconds) +
           PlayerLine(log);
}

// The ads manager's settings as the session ended and the placements it held back, by rule.
std::string SettingsTable(const SessionLog& log) {
    // Names and values come from two passes over the same list, which keeps each value under its
    // own heading.
    if (log.adsSettings.empty()) return "";
    std::string out = "<h2>Ad settings in effect</h2><table><tr>";
    for (const auto& [name, value] : log.adsSettings)
        out += "<th>" + engine::format::EscapeXml(name) + "</th>";
    out += "</tr><tr>";
    for (const auto& [name, value] : log.adsSettings)
        out += "<td>" + engine::format::EscapeXml(value) + "</td>";
    out += "</tr></table><p>Placements held back:";
    for (const auto& [rule, n] : log.heldBack)
        out += fmt::format(" {} {};", engine::format::EscapeXml(rule), n);
    out.back() = '.';
    return out + "</p>";
}

// Everything below the timeline, in reading order. Names and texts taken from the log are escaped
// as they are put in, since Page inserts the body unchanged.
std::string Tables(const SessionLog& log, const SessionFigures& f) {
    std::string out = SettingsTable(log);
    out +=
        "<h2>Revenue by format and network</h2><table><tr><th class=l>Format</th><th class=l>Network</th>"
        "<th>Impressions</th><th>Revenue</th><th>Share</th></tr>";
    // Share is the part of the whole session's revenue, not of the format's own. A session that
    // earned nothing shows 0.0% instead of dividing by zero.
    for (const auto& [key, m] : f.byFormatNetwork)
        out += fmt::format(
            "<tr><td class=l>{}</td><td class=l>{}</td><td>{}</td><td>{}</td><td>{:.1f}%</td></tr>",
            engine::format::EscapeXml(key.first), engine::format::EscapeXml(key.second), m.impressions,
            Money(m.revenue), f.revenue > 0 ? 100.0 * m.revenue / f.revenue : 0.0);
    out += fmt::format("<tr><th class=l colspan=2>Total</th><th>{}</th><th>{}</th><th></th></tr></table>",
                       f.impressions, Money(f.revenue));
    out += "<h2>Revenue per minute</h2>" + RevenueChart(f);
    out +=
        "<h2>Loads and fill rates</h2><table><tr><th class=l>SDK</th><th class=l>Format</th><th>Requests</th>"
        "<th>Fills</th><th>Failed</th><th>Fill rate</th></tr>";
    // 7 fills out of 9 requests show as 78%. With no requests counted there is no rate, and a dash
    // stands in its place.
    for (const auto& [key, l] : f.loads)
        out += fmt::format(
            "<tr><td class=l>{}</td><td class=l>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
            engine::format::EscapeXml(key.first), engine::format::EscapeXml(key.second), l.requests, l.fills,
            l.failures, l.requests ? fmt::format("{:.0f}%", 100.0 * l.fills / l.requests) : "–");
    out +=
        "</table><h2>Full-screen ads</h2><table><tr><th class=l>Format</th><th>Shown</th><th>Closed</th>"
        "<th>Closed early</th><th>Display failed</th></tr>";
    for (const std::string& format :
         {std::string("Interstitial"), std::string("Rewarded"), std::string("App Open")}) {
        // A format without events has no entry and counts as 0. The lookup uses find because the
        // maps are const here and operator[] would insert.
        auto get = [&](const std::map<std::string, int>& m) {
            auto it = m.find(format);
            return it == m.end() ? 0 : it->second;
        };
        out += fmt::format("<tr><td class=l>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", format,
                           get(f.shows), get(f.closes), get(f.closedEarly), get(f.displayFailures));
    }
    // Taps on a rewarded button that found nothing to play never become a request of the package.
    int nothingLoaded = 0, offline = 0;
    // Compares the whole toast text, so these two literals must match the game's wording exactly;
    // if the wording changes, the counts stay at 0. Each comparison adds 1 or 0.
    for (const SessionEvent& ev : log.events) {
        if (ev.kind != "toast") continue;
        nothingLoaded += ev.detail == "Video Ad not Available!";
        offline += ev.detail == "Sorry, No Internet Connection!";
    }
    out += fmt::format(
        "</table><h2>Rewards</h2><table><tr><th>Asked for</th><th>Paid</th><th>Refused</th>"
        "<th>Asked with nothing loaded</th><th>Asked offline</th></tr>"
        "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr></table>",
        f.rewardsOffered, f.rewardsPaid, f.rewardsRefused, nothingLoaded, offline);
    out += "<ul>";
    for (const SessionEvent& ev : log.events)
        if (ev.kind == "reward_refused")
            out += fmt::format("<li>{} reward #{} refused: {} ({})</li>", Clock(ev.t), ev.serial,
                               engine::format::EscapeXml(ev.detail), engine::format::EscapeXml(ev.scene));
    out += "</ul>";
    out += fmt::format(
        "<h2>Warnings ({})</h2><table><tr><th class=l>At</th><th class=l>Rule</th><th class=l>What</th></tr>",
        log.warnings.size());
    for (const SessionWarning& w : log.warnings)
        out += fmt::format("<tr><td class=l>{}</td><td class=l>{}</td><td class=l>{}</td></tr>", Clock(w.t),
                           w.rule, engine::format::EscapeXml(w.text));
    out += "</table>";
    out += fmt::format("<p>Log lines: {} warnings, {} errors.</p>", log.logWarnings, log.logErrors);
    out += "<h2>Player steps</h2><ul>";
    // Skipped steps come first and are all listed, ahead of the steps taken, which are cut off
    // below.
    for (const SessionEvent& ev : log.events)
        if (ev.kind == "skip")
            out += fmt::format("<li class=skip>{} skipped: {}</li>", Clock(ev.t),
                               engine::format::EscapeXml(ev.detail));
    int shown = 0;
    for (const SessionEvent& ev : log.events)
        if (ev.kind == "step" && shown++ < 400)
            out += fmt::format("<li>{} {}</li>", Clock(ev.t), engine::format::EscapeXml(ev.detail));
    return out + "</ul>";
}

// Escapes the title but inserts the body as it stands, so whoever builds the body must have
// escaped the log's text already.
std::string Page(std::string_view title, const std::string& body) {
    return fmt::format(
        "<!DOCTYPE html>\n<html><head><meta "
        "charset=\"utf-8\"><title>{}</title>\n{}</head><body>\n{}</body></html>\n",
        engine::format::EscapeXml(title), kStyle, body);
}

bool WriteText(const std::string& path, const std::string& text, std::string& why) {
    std::ofstream out;
    if (!Open(out, path, why)) return false;
    out << text;
    return Close(out, path, why);
}

}  // namespace

// Adds up the whole log in one pass; kinds without a branch, such as "toast", are ignored. The
// minutes are the duration rounded up with 0.6 s of slack and are at least one: 120.5 s gives 2,
// 121 s gives 3, and an empty session gives 1.
SessionFigures Figures(const SessionLog& log) {
    SessionFigures f;
    // The last fraction of a second (the player's quit) does not open a minute of its own.
    f.revenuePerMinute.assign(static_cast<size_t>(std::max(1.0, std::ceil(log.duration / 60.0 - 0.01))), 0.0);
    for (const SessionEvent& ev : log.events) {
        // An impression is a paid event, not a "show", so the impressions of a format can differ
        // from its number of shows.
        if (ev.kind == "paid") {
            f.revenue += ev.value;
            ++f.impressions;
            // When the event names no network, the revenue is booked under the SDK's name, so the
            // rows still add up to the total.
            auto& m = f.byFormatNetwork[{ev.format, ev.network.empty() ? ev.sdk : ev.network}];
            ++m.impressions;
            m.revenue += ev.value;
            ++f.byFormat[ev.format].impressions;
            f.byFormat[ev.format].revenue += ev.value;
            // Kept inside the array at both ends: a time below zero goes to the first minute, and
            // one in the dropped last fraction goes to the last. In a session of 120.5 s, a
            // payment at 120.4 s falls in index 2 and is moved to 1.
            size_t minute =
                std::min(f.revenuePerMinute.size() - 1, static_cast<size_t>(std::max(0.0, ev.t) / 60.0));
            f.revenuePerMinute[minute] += ev.value;
        } else if (ev.kind == "request") {
            ++f.loads[{ev.sdk, ev.format}].requests;
        } else if (ev.kind == "fill") {
            ++f.loads[{ev.sdk, ev.format}].fills;
        } else if (ev.kind == "load_failed") {
            ++f.loads[{ev.sdk, ev.format}].failures;
        } else if (ev.kind == "show") {
            ++f.shows[ev.format];
        } else if (ev.kind == "close") {
            ++f.closes[ev.format];
            // Any other detail, an empty one included, counts as closed early. The same test picks
            // the colour of the close mark.
            if (ev.detail != "watched") ++f.closedEarly[ev.format];
        } else if (ev.kind == "display_failed") {
            ++f.displayFailures[ev.format];
        } else if (ev.kind == "reward_offered") {
            ++f.rewardsOffered;
        } else if (ev.kind == "reward_paid") {
            ++f.rewardsPaid;
        } else if (ev.kind == "reward_refused") {
            ++f.rewardsRefused;
        } else if (ev.kind == "step") {
            ++f.steps;
        } else if (ev.kind == "skip") {
            ++f.skips;
        }
    }
    for (const SessionWarning& w : log.warnings) ++f.warningsByRule[w.rule];
    return f;
}

// Swaps the ending or adds one: "run.html" becomes "run.jsonl" and "run" becomes "run.jsonl". The
// match is case-sensitive, so "run.HTML" becomes "run.HTML.jsonl", and a bare ".html" is kept as a
// name and becomes ".html.jsonl".
std::string JsonLinesPathFor(const std::string& htmlPath) {
    const std::string ext = ".html";
    if (htmlPath.size() > ext.size() && htmlPath.compare(htmlPath.size() - ext.size(), ext.size(), ext) == 0)
        return htmlPath.substr(0, htmlPath.size() - ext.size()) + ".jsonl";
    return htmlPath + ".jsonl";
}

// One JSON object per line, told apart by "type": the session first, then events, spans and
// warnings in the log's order, and the summary last. A reader can take a file without a summary
// line as cut short.
bool WriteSessionJsonLines(const SessionLog& log, const std::string& path, std::string& why) {
    std::ofstream out;
    if (!Open(out, path, why)) return false;
    out << json{{"type", "session"}, {"title", log.title}, {"duration", log.duration}}.dump() << '\n';
    for (const SessionEvent& ev : log.events) {
        json j = {{"type", "event"}, {"t", ev.t}, {"kind", ev.kind}, {"scene", ev.scene}};
        // Empty text fields and a zero serial are left out, so a reader must treat a missing key
        // as empty. The value is written for "paid" alone, even when it is 0.
        if (!ev.format.empty()) j["format"] = ev.format;
        if (!ev.sdk.empty()) j["sdk"] = ev.sdk;
        if (!ev.network.empty()) j["network"] = ev.network;
        if (!ev.detail.empty()) j["detail"] = ev.detail;
        if (ev.kind == "paid") j["value"] = ev.value;
        if (ev.serial) j["serial"] = ev.serial;
        // The -1 keeps the object on a single line, which the format depends on. The replace
        // handler swaps bytes that are not valid UTF-8 for the replacement character, where the
        // default would throw and end the export midway.
        out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    }
    for (const SessionSpan& s : log.spans)
        out << json{{"type", "span"},
                    {"lane", s.lane},
                    {"label", s.label},
                    {"start", s.start},
                    {"end", s.end}}
                   .dump(-1, ' ', false, json::error_handler_t::replace)
            << '\n';
    for (const SessionWarning& w : log.warnings)
        out << json{{"type", "warning"}, {"t", w.t}, {"rule", w.rule}, {"text", w.text}}.dump(
                   -1, ' ', false, json::error_handler_t::replace)
            << '\n';
    out << SummaryJson(log, Figures(log)).dump() << '\n';
    return Close(out, path, why);
}

bool WriteSessionHtml(const SessionLog& log, const std::string& path, std::string& why) {
    SessionFigures f = Figures(log);
    std::string body =
        "<h1>Session report</h1><p>" + engine::format::EscapeXml(log.title) + "</p>" + Kpis(log, f);
    body += "<h2>Timeline</h2>" + std::string(kLegend) + Timeline{log}.Render("");
    body += Tables(log, f);
    return WriteText(path, Page("Session report", body), why);
}

bool WriteComparisonHtml(const SessionLog& a, const SessionLog& b, const std::string& path,
                         std::string& why) {
    // Not const, because the rows below use operator[], which adds a zero entry for a format or
    // rule that only one session has.
    SessionFigures fa = Figures(a), fb = Figures(b);
    std::string body = "<h1>Session comparison</h1>";
    body += "<p>A: " + engine::format::EscapeXml(a.title) + "<br>B: " + engine::format::EscapeXml(b.title) +
            "</p>";
    body += "<h2>Deltas</h2><table><tr><th class=l>Figure</th><th>A</th><th>B</th><th>B − A</th></tr>";
    // One line of the delta table. Money selects dollars with four decimals; otherwise {:g} prints
    // counts without a decimal point. With A = 12 and B = 9 the line reads 12, 9, −3.
    auto row = [&](std::string_view name, double x, double y, bool money) {
        auto show = [&](double v) { return money ? Money(v) : fmt::format("{:g}", v); };
        double d = y - x;
        std::string delta = d == 0 ? show(0) : (d > 0 ? "+" : "−") + show(std::abs(d));
        body += fmt::format("<tr><td class=l>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                            engine::format::EscapeXml(name), show(x), show(y), delta);
    };
    row("Revenue", fa.revenue, fb.revenue, true);
    row("Impressions", fa.impressions, fb.impressions, false);
    // The names of both sessions together, so that a format seen in just one of them still gets
    // its rows, with zeros on the other side. The set also keeps the order steady from report to
    // report.
    std::set<std::string> formats;
    for (const auto& [k, v] : fa.byFormat) formats.insert(k);
    for (const auto& [k, v] : fb.byFormat) formats.insert(k);
    for (const std::string& format : formats) {
        row(format + " revenue", fa.byFormat[format].revenue, fb.byFormat[format].revenue, true);
        row(format + " impressions", fa.byFormat[format].impressions, fb.byFormat[format].impressions, false);
    }
    row("Rewards paid", fa.rewardsPaid, fb.rewardsPaid, false);
    row("Rewards refused", fa.rewardsRefused, fb.rewardsRefused, false);
    row("Warnings", static_cast<double>(a.warnings.size()), static_cast<double>(b.warnings.size()), false);
    std::set<std::string> rules;
    for (const auto& [k, v] : fa.warningsByRule) rules.insert(k);
    for (const auto& [k, v] : fb.warningsByRule) rules.insert(k);
    for (const std::string& rule : rules)
        row("  " + rule, fa.warningsByRule[rule], fb.warningsByRule[rule], false);
    body += "</table><h2>Timelines</h2>" + std::string(kLegend);
    // Each timeline is scaled by its own duration. From half an hour to eight hours both use the
    // same pixels per second, but shorter sessions are stretched to the full width, so equal
    // positions need not mean equal times.
    body += Timeline{a}.Render("A: " + a.title);
    body += Timeline{b}.Render("B: " + b.title);
    // Each chart is scaled to its own best minute, so bar heights cannot be compared between A and
    // B; the "max" label gives the scale.
    body += "<h2>A: revenue per minute</h2>" + RevenueChart(fa);
    body += "<h2>B: revenue per minute</h2>" + RevenueChart(fb);
    return WriteText(path, Page("Session comparison", body), why);
}

}  // namespace app
