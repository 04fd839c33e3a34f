// Checks on the model rules of a page, reached through its steps.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <tuple>

#include "pages.h"
#include "rules.h"

namespace vin::test {

// The rules of the page's model block step.
inline std::span<const ModelRule> ModelRulesOf(const Page& page) {
    for (const Step& step : page.steps) {
        if (step.kind == StepKind::ModelBlock) {
            return step.rules;
        }
    }
    ADD_FAILURE() << page.name << " has no model block step";
    return {};
}

inline std::string Describe(const Condition& condition) {
    return std::to_string(condition.window.start) + ":" + std::string(condition.key);
}

// Every key as long as its window, no two rules on the same conditions, and every blank-filled
// text no longer than its width, so that it shows exactly that many characters.
inline void ExpectWellFormed(std::span<const ModelRule> rules) {
    std::set<std::tuple<int, int, std::string_view, int, int, std::string_view>> seen;
    for (const ModelRule& rule : rules) {
        SCOPED_TRACE(Describe(rule.first));
        for (const Condition& condition : {rule.first, rule.second}) {
            if (condition.window.length != 0 || !condition.key.empty()) {
                EXPECT_GE(condition.window.start, 1);
                EXPECT_EQ(condition.window.length, condition.key.size());
            }
        }
        EXPECT_NE(rule.first.window.length, 0) << "a rule without a condition";
        EXPECT_TRUE(seen.emplace(rule.first.window.start,
                                 rule.first.window.length,
                                 rule.first.key,
                                 rule.second.window.start,
                                 rule.second.window.length,
                                 rule.second.key)
                        .second)
            << "two rules on the same key";
        for (std::size_t i = 0; i < kBlock; ++i) {
            if (rule.widths[i] != 0) {
                EXPECT_EQ(CodePoints(Render(Caption::Of(rule.texts[i], rule.widths[i]))),
                          rule.widths[i])
                    << rule.texts[i];
            }
        }
    }
}

}  // namespace vin::test
