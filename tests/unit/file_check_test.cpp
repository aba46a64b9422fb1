/*
 * Drives the engine's check of one watched file against a fake file system and compares the
 * alerts, the baseline and the outcome with what is expected. Each FileCheck test runs twice, for
 * the program file and for the reference file, and the parameter picks the baseline, the flag and
 * the texts. A typical test takes a baseline through Watching(), alters the fake's entry, calls
 * Check() and reads what the Recorder kept. State carries over from check to check, so the order
 * of the steps within a test matters.
 */
#include "engine/file_check.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "rig.h"

namespace {

using namespace vardigo;
using engine::WatchedFile;
using test::kProgram;
using test::PlainFile;
using A = engine::AlertTexts;  // the texts, one member per event

// Records the reports; a report with `failOn` as text cannot be shown.
struct Recorder : engine::Reporter {
  // `order` holds both kinds in one sequence, so a test can show that nothing else was reported,
  // or in which order the alerts came.
  std::vector<std::string> attacks, deletions, order;
  std::string failOn;
  bool ReportAttack(std::string_view text) override {
    // A refused text goes into none of the lists, so they hold just what counts as shown.
    if (text == failOn) return false;
    attacks.emplace_back(text);
    order.emplace_back(text);
    return true;
  }
  bool ReportDeletion(std::string_view text) override {
    if (text == failOn) return false;
    deletions.emplace_back(text);
    order.emplace_back(text);
    return true;
  }
};

}  // namespace

namespace vardigo::engine {
const char* NameOf(WatchedFile file) {
  return file == WatchedFile::Program ? "Program" : "Reference";
}
// Stands in the enum's own namespace, where GoogleTest finds it by argument-dependent lookup and
// prints the name instead of raw bytes.
void PrintTo(WatchedFile file, std::ostream* os) { *os << NameOf(file); }
}  // namespace vardigo::engine

namespace {

class FileCheck : public testing::TestWithParam<WatchedFile> {
 protected:
  // Both parameters are checked at this same path, so each test can alter one entry whichever file
  // it stands for.
  void SetUp() override { state.WatchPath = kProgram; }
  engine::CheckOutcome Check() { return engine::CheckFile(GetParam(), state, fs, reports); }
  // Returned by reference, so a test can also alter the baseline itself.
  engine::FileSnapshot& Base() {
    return GetParam() == WatchedFile::Program ? state.ProgramBase : state.ReferenceBase;
  }
  bool& First() {
    return GetParam() == WatchedFile::Program ? state.FirstProgramCheck : state.FirstReferenceCheck;
  }
  engine::FileSnapshot Now() { return engine::SnapshotOf(fs.At(kProgram)); }
  // Baseline taken from PlainFile(), flag lowered as the cycle would.
  void Watching() {
    // The flag must be up for the check to take a baseline, and down afterwards, or the next check
    // would take a new one instead of comparing.
    fs.Put(kProgram, PlainFile());
    First() = true;
    Check();
    First() = false;
  }
  const engine::AlertTexts& T() const { return engine::TextsFor(GetParam()); }
  // This file's texts for the named events, in order.
  std::vector<std::string> Texts(std::initializer_list<std::string_view A::*> events) const {
    // The events are pointers to members, so one list gives the right wording for either file.
    std::vector<std::string> texts;
    for (auto event : events) texts.emplace_back(T().*event);
    return texts;
  }

  fake::FakeFileSystem fs;
  engine::WatchState state;
  Recorder reports;
};

TEST_P(FileCheck, FirstCheckTakesAllSixFieldsSilently) {
  platform::FileProps d = PlainFile();
  d.attributes = platform::attr::kReadOnly | platform::attr::kArchive | platform::attr::kCompressed;
  fs.Put(kProgram, d);
  First() = true;
  Check();
  EXPECT_TRUE(reports.order.empty());
  EXPECT_EQ(Base(), Now());
  EXPECT_EQ(Base().SizeKey, "1000 Bytes");
  // The keys are plain text, day before month and without leading zeros, so eight o'clock reads
  // 8:0:0.
  EXPECT_EQ(Base().CreationKey, "1/3/2002 8:0:0");
  EXPECT_EQ(Base().ModifiedKey, "5/3/2002 9:7:3");
  EXPECT_TRUE(Base().ReadOnlyTag && Base().ArchiveTag && Base().CompressedTag);
  EXPECT_TRUE(First()) << "the cycle lowers the flag, not the check";
}

TEST_P(FileCheck, MissingFileRaisesOnlyTheDeletionAlert) {
  First() = true;
  Check();
  EXPECT_EQ(reports.deletions, Texts({&A::deletion}));
  EXPECT_TRUE(reports.attacks.empty());
  EXPECT_TRUE(state.FilesDeleted);
  EXPECT_EQ(state.AlertText, T().deletion);
  // A missing file leaves both the baseline and the flag as they were.
  EXPECT_EQ(Base(), engine::FileSnapshot{});
  EXPECT_TRUE(First());
  EXPECT_EQ(fs.lookups, 1) << "one lookup tells presence and entry alike";

  // Back again after the flag was lowered: every field differs from empty.
  First() = false;
  platform::FileProps d = PlainFile();
  // All three bits are set because a clear one would equal the empty baseline's false and raise no
  // alert; so all six rules fire.
  d.attributes = platform::attr::kReadOnly | platform::attr::kCompressed | platform::attr::kArchive;
  fs.Put(kProgram, d);
  reports = {};
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::creation, &A::modified, &A::readOnlyAdded,
                                    &A::compressed, &A::archiveAdded}));
}

// One change at a time: which rule fires and which field moves.
struct Change {
  const char* name;
  void (*apply)(platform::FileProps&);
  std::string_view A::* text;
};

// The row past 4 GiB turns 1000 into 4294968296, whose low 32 bits are still 1000, so a size cut
// to 32 bits would miss the change. The archive row clears a bit that the plain file has set.
const Change kChanges[] = {
    {"size", [](platform::FileProps& d) { d.size = 1001; }, &A::size},
    {"size_past_4GiB", [](platform::FileProps& d) { d.size += 1ULL << 32; }, &A::size},
    {"creation", [](platform::FileProps& d) { d.created = {2002, 3, 1, 8, 0, 1}; }, &A::creation},
    {"modified", [](platform::FileProps& d) { d.lastWritten = {2003, 3, 5, 9, 7, 3}; },
     &A::modified},
    {"read_only_added", [](platform::FileProps& d) { d.attributes |= 0x1; }, &A::readOnlyAdded},
    {"compressed", [](platform::FileProps& d) { d.attributes |= 0x800; }, &A::compressed},
    {"archive_removed", [](platform::FileProps& d) { d.attributes &= ~0x20u; }, &A::archiveRemoved},
};

TEST_P(FileCheck, EachChangeRaisesItsOwnAlertAndMovesOnlyItsField) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    // Each row starts afresh, so no baseline or told alert leaks from the row before. Clearing the
    // state also drops the path given in SetUp, hence the next assignment but one.
    fs = {};
    state = {};
    state.WatchPath = kProgram;
    reports = {};
    Watching();
    // A copy of the baseline before the change, used again at the end of the row to show that
    // undoing the change brings back the same snapshot.
    engine::FileSnapshot expected = Base();
    change.apply(fs.At(kProgram));
    Check();
    ASSERT_EQ(reports.attacks, std::vector<std::string>{std::string(T().*change.text)});
    EXPECT_EQ(state.AlertText, T().*change.text);
    EXPECT_NE(Base(), expected);
    const engine::FileSnapshot now = Now();
    EXPECT_EQ(Base(), now) << "the one field moved to the new value";
    reports = {};
    Check();
    EXPECT_TRUE(reports.attacks.empty()) << "reported once only";

    // Put back as it was: an entry read before, and still a change.
    fs.At(kProgram) = PlainFile();
    Check();
    // Just the count is compared, as the way back may have another text: a read-only bit added is
    // then a read-only bit removed.
    EXPECT_EQ(reports.attacks.size(), 1u);
    EXPECT_EQ(Base(), expected);
  }
}

TEST_P(FileCheck, RulesFireInTheirFixedOrder) {
  Watching();
  // A reference into the fake's entry: the later assignment to its attributes is what the second
  // check sees.
  platform::FileProps& d = fs.At(kProgram);
  d.size = 5;
  d.created = {2010, 1, 1, 0, 0, 0};
  d.lastWritten = {2011, 1, 1, 0, 0, 0};
  d.attributes = platform::attr::kReadOnly | platform::attr::kCompressed;
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::creation, &A::modified, &A::readOnlyAdded,
                                    &A::compressed, &A::archiveRemoved}));

  // And the way back: the removal and de-compression texts.
  d.attributes = platform::attr::kArchive;
  reports = {};
  Check();
  // Size and both times raise nothing here, because the first check already moved them into the
  // baseline.
  EXPECT_EQ(reports.attacks, Texts({&A::readOnlyRemoved, &A::decompressed, &A::archiveAdded}));
}

TEST_P(FileCheck, ChangeUndoneBeforeTheNextCheckRaisesNothing) {
  Watching();
  // No check runs between the two assignments; the check compares the present state with the
  // baseline and sees no trace of what came between.
  fs.At(kProgram).size = 7;
  fs.At(kProgram) = PlainFile();
  Check();
  EXPECT_TRUE(reports.attacks.empty());
}

TEST_P(FileCheck, HiddenSystemAndTemporaryBitsRaiseNothing) {
  Watching();
  // None of these bits has a field among the six that are compared.
  fs.At(kProgram).attributes |=
      platform::attr::kHidden | platform::attr::kSystem | platform::attr::kTemporary;
  Check();
  EXPECT_TRUE(reports.order.empty()) << "a hidden or system file still counts as present";
}

TEST_P(FileCheck, DirectoryAtThePathCountsAsPresent) {
  // The size is left at its default, which gives the key of zero bytes below.
  platform::FileProps d;
  d.attributes = platform::attr::kDirectory;
  fs.Put(kProgram, d);
  First() = true;
  Check();
  EXPECT_FALSE(state.FilesDeleted);
  EXPECT_EQ(Base().SizeKey, "0 Bytes");
}

TEST_P(FileCheck, TextsCompareWithLetterCase) {
  Watching();
  // The file stays the same and the baseline's text is altered by the case of one letter, so a
  // comparison that ignored case would raise nothing.
  Base().SizeKey = "1000 bytes";
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size}));
}

TEST_P(FileCheck, FileGoneAtTheMomentOfTheCheckIsADeletionAndNothingElse) {
  Watching();
  // The hook takes the file away during the lookup itself, so presence seen earlier cannot stand
  // in for the lookup's answer.
  fs.onLookup = [&](std::string_view) { fs.Remove(kProgram); };
  EXPECT_EQ(Check(), engine::CheckOutcome::Missing);
  EXPECT_EQ(reports.order, Texts({&A::deletion}));
  EXPECT_TRUE(state.FilesDeleted);
  EXPECT_EQ(Base(), engine::SnapshotOf(PlainFile())) << "the baseline is kept";
  EXPECT_EQ(fs.lookups, 2) << "one per check";
}

TEST_P(FileCheck, FailedLookupIsToldOncePerEpisodeThenComparingResumes) {
  Watching();
  fs.Fail(kProgram, "Access is denied.");
  EXPECT_EQ(Check(), engine::CheckOutcome::Failed);
  // The alert is the file's own text followed directly by the reason the lookup gave.
  const std::string told = std::string(T().cannotCheck) + "Access is denied.";
  EXPECT_EQ(reports.attacks, std::vector<std::string>{told});
  EXPECT_EQ(state.AlertText, told);

  // Changed meanwhile, and a second failure: still one box.
  fs.At(kProgram).size = 5;
  fs.At(kProgram).attributes |= platform::attr::kReadOnly;
  EXPECT_EQ(Check(), engine::CheckOutcome::Failed);
  EXPECT_EQ(reports.order.size(), 1u);
  EXPECT_FALSE(state.FilesDeleted) << "a failed lookup is not a deletion";

  // Readable again: what changed meanwhile is reported against the baseline.
  fs.Restore(kProgram);
  reports = {};
  EXPECT_EQ(Check(), engine::CheckOutcome::Compared);
  // The baseline stayed at 1000 bytes through both failures, so the 5 bytes and the new read-only
  // bit are found now.
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::readOnlyAdded}));

  // A new episode is told again.
  fs.Fail(kProgram, "The device is not ready.");
  reports = {};
  Check();
  EXPECT_EQ(reports.attacks,
            std::vector<std::string>{std::string(T().cannotCheck) + "The device is not ready."});
}

// As libuv's fs-poll: a failure is told when it starts and again only when it
// changes, never once per check.
TEST_P(FileCheck, FailedLookupIsToldAgainOnlyWhenItsErrorChanges) {
  const char* const kDenied = "Access is denied.";
  const char* const kNotReady = "The device is not ready.";
  // The steps share one state: whether an error is told depends on the one before it, so moving a
  // row changes what the later rows expect.
  struct Step {
    const char* error;  // nullptr: the lookup answers
    const char* told;   // the reason told, nullptr: nothing
  } steps[] = {
      {kDenied, kDenied},      // starts failing
      {kDenied, nullptr},      // the same again
      {kNotReady, kNotReady},  // another error
      {kNotReady, nullptr},    // the same again
      {kDenied, kDenied},      // back to the first: a change too
      {nullptr, nullptr},      // answers, nothing changed
      {kDenied, kDenied},      // the same error after an answer
      {kDenied, nullptr},
  };
  Watching();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.error ? step.error : "answers");
    if (step.error) {
      fs.Fail(kProgram, step.error);
    } else {
      fs.Restore(kProgram);
    }
    // Cleared at each step, so the comparison below covers this check alone: one text or none.
    reports = {};
    EXPECT_EQ(Check(), step.error ? engine::CheckOutcome::Failed : engine::CheckOutcome::Compared);
    std::vector<std::string> expected;
    if (step.told) expected.push_back(std::string(T().cannotCheck) + step.told);
    EXPECT_EQ(reports.order, expected);
  }
  EXPECT_FALSE(state.FilesDeleted);
}

TEST_P(FileCheck, FailedLookupAtTheFirstCheckTakesNoBaseline) {
  fs.Put(kProgram, PlainFile());
  // The entry exists but its lookup fails, so an empty baseline afterwards shows that nothing was
  // taken from it.
  fs.Fail(kProgram, "Access is denied.");
  First() = true;
  EXPECT_EQ(Check(), engine::CheckOutcome::Failed);
  EXPECT_EQ(Base(), engine::FileSnapshot{});
  EXPECT_EQ(reports.order.size(), 1u) << "told even before a baseline exists";
}

TEST_P(FileCheck, AlertThatCannotBeShownEndsTheCheckWithMovedFieldsStayingMoved) {
  Watching();
  fs.At(kProgram).size = 5;
  fs.At(kProgram).lastWritten = {2011, 1, 1, 0, 0, 0};
  fs.At(kProgram).attributes = 0;
  // The refused alert sits between two others in the fixed order: size comes before it and archive
  // after, so both sides of the break can be seen.
  reports.failOn = T().modified;
  EXPECT_EQ(Check(), engine::CheckOutcome::Abandoned);
  EXPECT_EQ(reports.attacks, Texts({&A::size}));
  EXPECT_EQ(Base().SizeKey, "5 Bytes");
  // A field moves only once its alert was shown; had this one moved, the change of time would
  // never be reported.
  EXPECT_EQ(Base().ModifiedKey, "5/3/2002 9:7:3");
  EXPECT_TRUE(Base().ArchiveTag) << "rules after the failure did not run";

  // Next time the rest is found, nothing twice.
  reports = {};
  reports.failOn.clear();
  EXPECT_EQ(Check(), engine::CheckOutcome::Compared);
  // Size is not told again, since its field already holds 5 bytes; the refused alert and the rule
  // behind it follow now.
  EXPECT_EQ(reports.attacks, Texts({&A::modified, &A::archiveRemoved}));

  // A "cannot be checked" box that could not be shown is tried again.
  fs.Fail(kProgram, "Access is denied.");
  reports = {};
  reports.failOn = std::string(T().cannotCheck) + "Access is denied.";
  // This check's box is refused, so the error does not count as told. The second check meets the
  // same error and shows it, which makes one report; had the first been remembered, there would be
  // none.
  Check();
  reports.failOn.clear();
  Check();
  EXPECT_EQ(reports.attacks.size(), 1u);
}

// The parameter's name becomes the end of the test's name, so NameOf must give distinct names made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothFiles, FileCheck,
                         testing::Values(WatchedFile::Program, WatchedFile::Reference),
                         [](const auto& info) { return std::string(engine::NameOf(info.param)); });

}  // namespace
