#pragma once

#include <regex>
#include <string>
#include <vector>

namespace hunters {

// Every form a line of the two output files can take, written out from the
// texts the program promises. A line that matches none of them is damaged
// (cut short, glued to another) or has a wrong text.

namespace line_forms {

inline std::vector<std::regex> compile(const std::vector<std::string>& patterns) {
  std::vector<std::regex> compiled;
  for (const std::string& pattern : patterns) compiled.emplace_back(pattern);
  return compiled;
}

inline const std::vector<std::regex>& logForms() {
  // A number as the program writes it, a hunter's id, and "[a/s/h]" scores.
  const std::string n = "-?[0-9]+";
  const std::string id = "[0-9]+";
  const std::string s = n + "/" + n + "/" + n;
  static const std::vector<std::regex> forms = compile({
      R"(\*\*\*\*\*Running the simulation\.\.\.\*\*\*\*\*)",
      R"(\*\*\*\*\*Generation [0-9]+ starting\.\.\.\*\*\*\*\*)",
      "",
      R"(World Initialized\.)",
      R"(Hunters Placed\.)",
      R"(Food Placed\.)",
      R"(\*\*Round [0-9]+ starting\.\.\.\*\*)",
      R"(\*\*\.\.\.Round [0-9]+ ending\.\*\*)",
      R"(\*\*\*\*\*\.\.\.Generation [0-9]+ ending\.\*\*\*\*\*)",
      R"(\*\*\*\*\*\.\.\.ending the simulation\*\*\*\*\*)",
      // Opening lines: attack, share, the two refused shares, attacked hoard, hoard.
      "hunter " + id + R"(\()" + n + " food, " + n + R"( power\) \[)" + s +
          R"(\] attacks hunter )" + id + R"(\()" + n + " food, " + n + R"( power\) \[)" + s +
          R"(\])",
      "hunter " + id + R"(\()" + n + R"( food\)\[ )" + s + R"(\] shares with hunter )" + id +
          R"(\()" + n + R"( food\)\[)" + s + R"(\])",
      "hunter " + id + R"(\()" + n + R"( food\)\[)" + s + R"(\] tries to share, but hunter )" + id +
          R"(\()" + n + R"( food\)\[)" + s + R"(\] attacks)",
      "hunter " + id + R"(\()" + n + R"( food\)\[)" + s + R"(\] tries to share, but hunter )" + id +
          R"(\()" + n + R"( food\) \[)" + s + R"(\] hoards)",
      "hunter " + id + R"(\()" + n + R"( food\)\[)" + s + R"(\] tries to hoard, but hunter )" + id +
          R"(\()" + n + R"( food\)\[)" + s + R"(\] attacks)",
      "hunter " + id + R"(\()" + n + R"( food\) hoards\.)",
      // Fight outcomes and the closing line.
      "hunter " + id + " wins and steals " + n + " food",
      "hunter " + id + " wins, but not attacking so steals no food",
      "hunter " + id + " now has " + n + R"( food and \[)" + s + R"(\], and hunter )" + id +
          " now has " + n + R"( food and \[)" + s + R"(\]\.)",
  });
  return forms;
}

inline const std::vector<std::regex>& reportForms() {
  static const std::vector<std::regex> forms = compile({
      R"(\*\*\*Generation [0-9]+\*\*\*)",
      "Stategies at beginning",
      "Stategies at end",
      "-{22}",
      "Number of Agents (attacking|sharing|hoarding): [0-9]+",
      "",
      R"(Number of Agents (attacking|sharing|hoarding): [0-9]+ \(Alive: [0-9]+, Dead: [0-9]+\) )"
      R"(\(Average Power: -?[0-9]+\))",
      "Overall Average Power: -?[0-9]+",
      // Six significant digits in general notation never need an exponent for a rate.
      R"(Total Survival Rate: [0-9]+(\.[0-9]+)?%)",
      R"(Simulation ended due to total extinction of all agents\.)",
  });
  return forms;
}

inline bool matchesAny(const std::string& line, const std::vector<std::regex>& forms) {
  for (const std::regex& form : forms) {
    if (std::regex_match(line, form)) return true;
  }
  return false;
}

inline bool isLogLine(const std::string& line) { return matchesAny(line, logForms()); }
inline bool isReportLine(const std::string& line) { return matchesAny(line, reportForms()); }

// The encounter narrative is every line that starts by naming a hunter.
inline bool isEncounterLine(const std::string& line) { return line.rfind("hunter ", 0) == 0; }

}  // namespace line_forms

}  // namespace hunters
