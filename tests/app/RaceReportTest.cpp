// The race report of a course played by the bot, read back as XML: one line per runner whose time
// runs forward, a finish mark for each runner home, a fall mark for each revive, and a ranking
// legend that places every runner once, in finishing order.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/FieldRunOn.h"
#include "content/RaceReport.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "play/ProgressKeys.h"

namespace {

// The x coordinates of an SVG path made of "M x y L x y ..." steps.
std::vector<float> PathXs(const std::string& d) {
    std::vector<float> xs;
    std::istringstream in(d);
    std::string step;
    float x = 0.f, y = 0.f;
    while (in >> step) {
        if (step != "M" && step != "L") {
            if (step[0] != 'M' && step[0] != 'L') return {};
            step = step.substr(1);
            x = std::stof(step);
        } else {
            in >> x;
        }
        in >> y;
        xs.push_back(x);
    }
    return xs;
}

TEST(RaceReportTest, OneForwardRunningLinePerRunnerWithTheirEventsAndTheRanking) {
    engine::Engine e(engine::EngineOptions{.seed = 1});
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(play::scenes::LevelScene(4));
    auto& recorder = e.CreateObject("RaceRecorder").AddComponent<content::RaceRecorder>();
    app::AutoplayBot bot(e, 4);
    while (!bot.done() && e.time() < 200.0) {
        bot.BeforeFrame();
        if (!bot.done()) e.Tick();
    }
    ASSERT_TRUE(bot.finished()) << bot.ResultLine();
    content::FieldResult field = content::RunFieldHome(e, 90.0);

    pugi::xml_document doc;
    std::string svg = recorder.Svg("Level 4");
    ASSERT_TRUE(doc.load_string(svg.c_str())) << svg.substr(0, 400);
    pugi::xml_node root = doc.child("svg");
    ASSERT_TRUE(root);

    size_t runners = 0, finishes = 0, falls = 0, revives = 0;
    std::set<std::string> names;
    for (pugi::xml_node n : root.children()) {
        std::string cls = n.attribute("class").as_string();
        if (cls == "runner") {
            ++runners;
            names.insert(n.attribute("data-runner").as_string());
            std::vector<float> xs = PathXs(n.attribute("d").as_string());
            ASSERT_GE(xs.size(), 10u) << n.attribute("d").as_string();
            EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "time runs backwards in " << names.size();
        }
        finishes += cls == "finish";
        falls += cls == "fall";
        revives += cls == "revive";
    }
    EXPECT_EQ(runners, 6u);
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(static_cast<int>(finishes), 1 + field.finished());
    EXPECT_EQ(falls, revives);

    std::vector<std::string> ranking;
    for (pugi::xml_node g : root.children("g"))
        if (std::string(g.attribute("class").as_string()) == "legend")
            for (pugi::xml_node n : g.children("text"))
                if (std::string(n.attribute("class").as_string()) == "rank")
                    ranking.push_back(n.child_value());
    ASSERT_EQ(ranking.size(), 6u);
    // The bot's place in the legend is its finishing place.
    std::string you = ranking[static_cast<size_t>(bot.rank() - 1)];
    EXPECT_EQ(you.rfind(std::to_string(bot.rank()) + ". You", 0), 0u) << you;
}

}  // namespace
