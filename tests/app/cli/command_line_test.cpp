/*
 * Checks how command lines are parsed, how help text is laid out and how single option values are
 * read. The parsing tests go through a toy table of two options: Read returns the filled
 * TToyOptions, and Refusal wraps Read to turn a TUsageError into its message. The value tests call
 * the OptionValue readers directly, with a local lambda doing the job of Refusal. Messages are
 * compared whole, so new wording in the parser must be matched here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/help_layout.h"
#include "app/cli/option_values.h"

namespace {

// A small program: one option with a value, one without, and operands collected in order.
struct TToyOptions {
  std::string Name;
  bool Quiet = false;
  std::vector<std::string> Operands;
  // No row of ToyTable sets Help or Version: ReadCommandLine fills them itself when it meets the
  // bare words.
  bool Help = false;
  bool Version = false;
};

// A null value name marks an option that takes no value; its setter ignores the value argument.
const TOption<TToyOptions> ToyTable[] = {
    {"--name", "TEXT", "The name.",
     [](TToyOptions& o, const std::string&, const std::string& v) { o.Name = v; }},
    {"--quiet", nullptr, "Say nothing.",
     [](TToyOptions& o, const std::string&, const std::string&) { o.Quiet = true; }},
};

TToyOptions Read(const std::vector<std::string>& arguments,
                 TMissingValue missing = TMissingValue::NamesTheValue) {
  TToyOptions options;
  ReadCommandLine<TToyOptions>(
      ToyTable, [](TToyOptions& o, const std::string& a) { o.Operands.push_back(a); }, missing,
      arguments, options);
  return options;
}

std::string Refusal(const std::vector<std::string>& arguments,
                    TMissingValue missing = TMissingValue::NamesTheValue) {
  try {
    Read(arguments, missing);
  } catch (const TUsageError& error) {
    return error.what();
  }
  // Returned when nothing is thrown, so a line taken by mistake fails the comparison with a
  // readable text.
  return "accepted";
}

TEST(CommandLineTest, ValuesFollowAsTheNextArgumentOrAfterTheFirstEqualsSign) {
  // Only the first '=' splits name from value, so both spellings give a=b, and a bare '--name='
  // gives an empty value instead of a refusal.
  EXPECT_EQ(Read({"--name", "a=b"}).Name, "a=b");
  EXPECT_EQ(Read({"--name=a=b"}).Name, "a=b");
  EXPECT_EQ(Read({"--name="}).Name, "");
  // The next argument is the value even when it looks like an option: a file may be so named.
  const TToyOptions dashed = Read({"--name", "--quiet"});
  EXPECT_EQ(dashed.Name, "--quiet");
  EXPECT_FALSE(dashed.Quiet);
  // The last occurrence counts; operands keep their order among the options.
  const TToyOptions mixed = Read({"x", "--name", "1", "-", "--quiet", "--name=2", "-y"});
  EXPECT_EQ(mixed.Name, "2");
  EXPECT_TRUE(mixed.Quiet);
  // A lone '-' and the single-dash '-y' count as operands, not as unknown options.
  EXPECT_EQ(mixed.Operands, (std::vector<std::string>{"x", "-", "-y"}));
}

TEST(CommandLineTest, HelpAndThenVersionAnswerBeforeAnythingIsRead) {
  // The unknown --bogus is not refused, and --help wins although --version stands before it.
  const TToyOptions help = Read({"--bogus", "--name", "--version", "--help"});
  EXPECT_TRUE(help.Help);
  EXPECT_FALSE(help.Version);
  EXPECT_TRUE(help.Operands.empty());
  // The closing --name has no value, which is refused when no --version answers first.
  const TToyOptions version = Read({"operand", "--version", "--name"});
  EXPECT_TRUE(version.Version);
  EXPECT_TRUE(version.Operands.empty());
  // Only the bare words answer; these are options like any other, and the toy has none such.
  EXPECT_EQ(Refusal({"--help=1"}), "unknown option '--help' (see --help)");
}

TEST(CommandLineTest, RefusalsNameTheOption) {
  EXPECT_EQ(Refusal({"--nam"}), "unknown option '--nam' (see --help)");
  // Only the name before '=' is quoted, so the line break in the value never reaches the message.
  EXPECT_EQ(Refusal({"--nam=x\ny"}), "unknown option '--nam' (see --help)");
  EXPECT_EQ(Refusal({"--\x1b[2J"}), "unknown option '--\\x1b[2J' (see --help)");
  // An empty value after '=' is still a value, so an option without one refuses it.
  EXPECT_EQ(Refusal({"--quiet="}), "--quiet takes no value");
  EXPECT_EQ(Refusal({"--quiet", "--name"}), "--name: missing value TEXT");
  EXPECT_EQ(Refusal({"--name"}, TMissingValue::Plain), "--name: missing value");
}

TEST(CommandLineTest, OptionInfosListTheTableInOrder) {
  const std::vector<TOptionInfo> list = OptionInfos<TToyOptions>(ToyTable);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "--name");
  EXPECT_EQ(list[0].ValueName, "TEXT");
  EXPECT_EQ(list[1].Name, "--quiet");
  // The table's null value name comes out as an empty string.
  EXPECT_EQ(list[1].ValueName, "");
  EXPECT_EQ(list[1].Description, "Say nothing.");
}

// The column is counted from the start of the line: "  --a N" is 7 characters long, so five spaces
// bring its description to column 12.
TEST(HelpLayoutTest, BlocksWrapAndColumnsAlign) {
  EXPECT_EQ(OptionBlocks({{"--name", "TEXT", "one two three"}, {"--quiet", "", "x"}}),
            "  --name TEXT\n      one two three\n  --quiet\n      x\n");
  // A word longer than the line stands on a line of its own.
  EXPECT_EQ(WrapText("ab " + std::string(12, 'c') + " d", 10, "  "),
            "  ab\n  " + std::string(12, 'c') + "\n  d\n");
  // Empty text still ends its line, and without the indent.
  EXPECT_EQ(WrapText("", 10, "  "), "\n");
  // An option wider than the column still keeps two spaces before its description.
  EXPECT_EQ(OptionColumns({{"--a", "N", "short"}, {"--longer-name", "VALUE", "long"}}, 12),
            "  --a N     short\n  --longer-name VALUE  long\n");
}

TEST(OptionValueTest, NumbersChoicesNamesAndLists) {
  const auto refusal = [](auto read) -> std::string {
    try {
      read();
    } catch (const TUsageError& error) {
      return error.what();
    }
    return "accepted";
  };
  // Leading zeros are read as decimal, not as an octal prefix.
  EXPECT_EQ(OptionValue::WholeNumber("--n", "007", 0, 10, "a number"), 7);
  EXPECT_EQ(refusal([] { OptionValue::WholeNumber("--n", "+7", 0, 10, "a number"); }),
            "--n: '+7' is not a number");
  EXPECT_EQ(refusal([] { OptionValue::WholeNumber("--n", "11", 0, 10, "a number"); }),
            "--n: 11 is out of range (0..10)");
  // One more than the largest 32-bit int is still reported as out of range, with its own digits,
  // not wrapped or called malformed.
  EXPECT_EQ(refusal([] { OptionValue::WholeNumber("--n", "2147483648", 0, 10, "a number"); }),
            "--n: 2147483648 is out of range (0..10)");
  EXPECT_EQ(OptionValue::Unsigned64("--s", "18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(refusal([] { OptionValue::Unsigned64("--s", " 1"); }),
            "--s: ' 1' is not an unsigned whole number");
  // The word for false comes before the word for true in the argument list.
  EXPECT_TRUE(OptionValue::Choice("--c", "on", "off", "on"));
  EXPECT_FALSE(OptionValue::Choice("--c", "off", "off", "on"));
  EXPECT_EQ(refusal([] { OptionValue::Choice("--c", "On", "off", "on"); }),
            "--c: 'On' is neither off nor on");
  EXPECT_EQ(OptionValue::Name("--f", "-", "file"), "-");
  EXPECT_EQ(refusal([] { OptionValue::Name("--f", "", "folder"); }),
            "--f: the folder name is empty");
  const auto digit = [](const std::string& item) {
    return OptionValue::WholeNumber("--l", item, 0, 9, "a digit");
  };
  EXPECT_EQ(OptionValue::List<3>("--l", "1,2,3", "three digits", digit),
            (std::array<int, 3>{1, 2, 3}));
  // Empty items count as a malformed list, so the message quotes the whole list; with the right
  // count, a bad item is reported by the item reader and quoted alone.
  for (const char* bad : {"1,2", "1,2,3,4", "1,,3", ",2,3", "1,2,"}) {
    EXPECT_EQ(refusal([&] { OptionValue::List<3>("--l", bad, "three digits", digit); }),
              std::string("--l: '") + bad + "' is not three digits")
        << bad;
  }
  EXPECT_EQ(refusal([&] { OptionValue::List<3>("--l", "1,x,3", "three digits", digit); }),
            "--l: 'x' is not a digit");
  EXPECT_EQ(OptionValue::Items("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  // Splitting gives one item more than there are commas, so an empty string is one empty item, not
  // an empty list.
  EXPECT_EQ(OptionValue::Items(""), (std::vector<std::string>{""}));
  EXPECT_EQ(OptionValue::Items(","), (std::vector<std::string>{"", ""}));
  // A problem from a reader of the settings quotes the value raw; it is shown escaped, whole.
  const std::string longValue(100, 'v');
  EXPECT_EQ(refusal([&] { OptionValue::ThrowRefused("--m", "'" + longValue + "\x1b' is not x"); }),
            "--m: '" + longValue + "\\x1b' is not x");
}

}  // namespace
