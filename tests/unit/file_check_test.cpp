#include "engine/file_check.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/file_props.h"
#include "platform/failure.h"
#include "platform/fake/fake_platform.h"
#include "rig.h"

namespace {

using namespace vardigo;
using engine::WatchedFile;
using test::kProgram;
using test::PlainFile;
using A = engine::AlertTexts;  // the texts, one member per event

// Records the reports; a report with `failOn` as text throws instead.
struct Recorder : engine::Reporter {
  std::vector<std::string> attacks, deletions, order;
  std::string failOn;
  void ReportAttack(std::string_view text) override {
    if (text == failOn) throw platform::Failure("box failed");
    attacks.emplace_back(text);
    order.emplace_back(text);
  }
  void ReportDeletion(std::string_view text) override {
    deletions.emplace_back(text);
    order.emplace_back(text);
  }
};

}  // namespace

namespace vardigo::engine {
const char* NameOf(WatchedFile file) {
  return file == WatchedFile::Program ? "Program" : "Reference";
}
void PrintTo(WatchedFile file, std::ostream* os) { *os << NameOf(file); }
}  // namespace vardigo::engine

namespace {

class FileCheck : public testing::TestWithParam<WatchedFile> {
 protected:
  void SetUp() override { state.WatchPath = kProgram; }
  void Check() { engine::CheckFile(GetParam(), state, fs, reports); }
  engine::FileSnapshot& Base() {
    return GetParam() == WatchedFile::Program ? state.ProgramBase : state.ReferenceBase;
  }
  bool& First() {
    return GetParam() == WatchedFile::Program ? state.FirstProgramCheck : state.FirstReferenceCheck;
  }
  // Baseline taken from PlainFile(), flag lowered as the cycle would.
  void Watching() {
    fs.Put(kProgram, PlainFile());
    First() = true;
    Check();
    First() = false;
  }
  const engine::AlertTexts& T() const { return engine::TextsFor(GetParam()); }
  // This file's texts for the named events, in order.
  std::vector<std::string> Texts(std::initializer_list<std::string_view A::*> events) const {
    std::vector<std::string> texts;
    for (auto event : events) texts.emplace_back(T().*event);
    return texts;
  }

  fake::FakeFileSystem fs;
  engine::WatchState state;
  Recorder reports;
};

TEST_P(FileCheck, FirstCheckTakesAllSixFieldsSilently) {
  platform::FindData d = PlainFile();
  d.dwFileAttributes =
      platform::attr::kReadOnly | platform::attr::kArchive | platform::attr::kCompressed;
  fs.Put(kProgram, d);
  First() = true;
  Check();
  EXPECT_TRUE(reports.order.empty());
  EXPECT_EQ(Base(), engine::TakeSnapshot(fs, kProgram));
  EXPECT_EQ(Base().SizeKey, "1000 Bytes");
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
  EXPECT_EQ(Base(), engine::FileSnapshot{});
  EXPECT_TRUE(First());
  EXPECT_EQ(fs.searches, 0) << "no snapshot of a missing file";

  // Back again after the flag was lowered: every field differs from empty.
  First() = false;
  platform::FindData d = PlainFile();
  d.dwFileAttributes =
      platform::attr::kReadOnly | platform::attr::kCompressed | platform::attr::kArchive;
  fs.Put(kProgram, d);
  reports = {};
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::creation, &A::modified, &A::readOnlyAdded,
                                    &A::compressed, &A::archiveAdded}));
}

// One change at a time: which rule fires and which field moves.
struct Change {
  const char* name;
  void (*apply)(platform::FindData&);
  std::string_view A::*text;
};

const Change kChanges[] = {
    {"size", [](platform::FindData& d) { d.nFileSizeLow = 1001; }, &A::size},
    {"size_past_4GiB", [](platform::FindData& d) { d.nFileSizeHigh = 1; }, &A::size},
    {"creation",
     [](platform::FindData& d) { d.ftCreationTime = fake::MakeFileTime(2002, 3, 1, 8, 0, 1); },
     &A::creation},
    {"modified",
     [](platform::FindData& d) { d.ftLastWriteTime = fake::MakeFileTime(2003, 3, 5, 9, 7, 3); },
     &A::modified},
    {"read_only_added", [](platform::FindData& d) { d.dwFileAttributes |= 0x1; },
     &A::readOnlyAdded},
    {"compressed", [](platform::FindData& d) { d.dwFileAttributes |= 0x800; }, &A::compressed},
    {"archive_removed", [](platform::FindData& d) { d.dwFileAttributes &= ~0x20u; },
     &A::archiveRemoved},
};

TEST_P(FileCheck, EachChangeRaisesItsOwnAlertAndMovesOnlyItsField) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    fs = {};
    state = {};
    state.WatchPath = kProgram;
    reports = {};
    Watching();
    engine::FileSnapshot expected = Base();
    change.apply(fs.At(kProgram));
    Check();
    ASSERT_EQ(reports.attacks, std::vector<std::string>{std::string(T().*change.text)});
    EXPECT_EQ(state.AlertText, T().*change.text);
    EXPECT_NE(Base(), expected);
    const engine::FileSnapshot now = engine::TakeSnapshot(fs, kProgram);
    EXPECT_EQ(Base(), now) << "the one field moved to the new value";
    reports = {};
    Check();
    EXPECT_TRUE(reports.attacks.empty()) << "reported once only";
  }
}

TEST_P(FileCheck, RulesFireInTheirFixedOrder) {
  Watching();
  platform::FindData& d = fs.At(kProgram);
  d.nFileSizeLow = 5;
  d.ftCreationTime = fake::MakeFileTime(2010, 1, 1, 0, 0, 0);
  d.ftLastWriteTime = fake::MakeFileTime(2011, 1, 1, 0, 0, 0);
  d.dwFileAttributes = platform::attr::kReadOnly | platform::attr::kCompressed;
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::creation, &A::modified, &A::readOnlyAdded,
                                    &A::compressed, &A::archiveRemoved}));

  // And the way back: the removal and de-compression texts.
  d.dwFileAttributes = platform::attr::kArchive;
  reports = {};
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::readOnlyRemoved, &A::decompressed, &A::archiveAdded}));
}

TEST_P(FileCheck, ChangeUndoneBeforeTheNextCheckRaisesNothing) {
  Watching();
  fs.At(kProgram).nFileSizeLow = 7;
  fs.At(kProgram) = PlainFile();
  Check();
  EXPECT_TRUE(reports.attacks.empty());
}

TEST_P(FileCheck, HiddenSystemAndTemporaryBitsRaiseNothing) {
  Watching();
  fs.At(kProgram).dwFileAttributes |=
      platform::attr::kHidden | platform::attr::kSystem | platform::attr::kTemporary;
  Check();
  EXPECT_TRUE(reports.order.empty()) << "a hidden or system file still counts as present";
}

TEST_P(FileCheck, DirectoryAtThePathCountsAsPresent) {
  platform::FindData d;
  d.dwFileAttributes = platform::attr::kDirectory;
  fs.Put(kProgram, d);
  First() = true;
  Check();
  EXPECT_FALSE(state.FilesDeleted);
  EXPECT_EQ(Base().SizeKey, "0 Bytes");
}

TEST_P(FileCheck, TextsCompareWithLetterCase) {
  Watching();
  Base().SizeKey = "1000 bytes";
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size}));
}

TEST_P(FileCheck, SearchFailingAfterTheExistenceTestGivesTheZeroSnapshot) {
  Watching();
  fs.FailSearch(kProgram);
  Check();
  EXPECT_EQ(reports.attacks, Texts({&A::size, &A::creation, &A::modified, &A::archiveRemoved}));
  EXPECT_EQ(Base().SizeKey, "0 Bytes");
  EXPECT_EQ(Base().CreationKey, "1/1/1601 0:0:0");
  EXPECT_EQ(Base().ModifiedKey, "1/1/1601 0:0:0");
  EXPECT_TRUE(fs.open.empty());
}

TEST_P(FileCheck, FailureAbandonsTheRestWithMovedFieldsStayingMoved) {
  Watching();
  fs.At(kProgram).nFileSizeLow = 5;
  fs.At(kProgram).ftLastWriteTime = fake::MakeFileTime(2011, 1, 1, 0, 0, 0);
  fs.At(kProgram).dwFileAttributes = 0;
  reports.failOn = T().modified;
  EXPECT_THROW(Check(), platform::Failure);
  EXPECT_EQ(reports.attacks, Texts({&A::size}));
  EXPECT_EQ(Base().SizeKey, "5 Bytes");
  EXPECT_EQ(Base().ModifiedKey, "5/3/2002 9:7:3");
  EXPECT_TRUE(Base().ArchiveTag) << "rules after the failure did not run";

  fs.Refuse(kProgram);
  reports = {};
  EXPECT_THROW(Check(), platform::Failure);
  EXPECT_TRUE(reports.order.empty());
  EXPECT_FALSE(state.FilesDeleted) << "a refused path is not a deleted file";
}

INSTANTIATE_TEST_SUITE_P(BothFiles, FileCheck,
                         testing::Values(WatchedFile::Program, WatchedFile::Reference),
                         [](const auto& info) { return std::string(engine::NameOf(info.param)); });

}  // namespace
