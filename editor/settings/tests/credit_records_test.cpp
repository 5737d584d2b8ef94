// The credits model: records read with the members it does not model kept,
// written back as one file operation, and the time stamp of the host clock.
#include <gtest/gtest.h>

#include "editor/base/host_clock.h"
#include "editor/project/game_session.h"
#include "editor/settings/credit_records.h"

namespace tvu::credits {
namespace {

TEST(CreditRecords, ReadChangedAndWrittenBackKeepingOtherMembers) {
  game::Session session;
  // Fixes the id of the credits file in the settings, so the operation made below can be checked
  // to address "C".
  const std::string text =
      R"({"assets":[{"id":"C","name":".credits.json"}]})";
  session.setFile("settings.tavloproj", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const std::string credits =
      R"({"files":{"A":{"name":"a.png","mood":"odd","from":{"kind":"pack","id":"p","style":"flat"}},"B":3}})";
  session.setFile(".credits.json", reinterpret_cast<const uint8_t*>(credits.data()), credits.size());
  Credits read1 = read(session);
  // The member "B" is a number and not a record, so it is passed over and one record remains.
  ASSERT_EQ(read1.files.size(), 1u);
  Record* a = read1.byId("A");
  ASSERT_NE(a, nullptr);
  // "style" is not modelled, so it is held in `extra` of the source, as "mood" is held in `kept`
  // of the record. Both must still be there after the write.
  EXPECT_EQ(a->from.extra.str("style", ""), "flat");
  FileOp op;
  ProjectFiles& files = session.projectFiles();
  a->at = "2026-01-01T00:00:00Z";
  // `writeOp` just prepares the operation. The session changes when it is committed, which is why
  // the second call, after the commit, finds nothing to write.
  ASSERT_TRUE(writeOp(session, files, read1, &op));
  EXPECT_EQ(op.type, kFileReplace);
  EXPECT_EQ(op.id, "C");
  ASSERT_TRUE(files.commit({op}, ""));
  EXPECT_FALSE(writeOp(session, files, read(session), &op));  // nothing would change
  const Credits again = read(session);
  ASSERT_NE(again.byId("A"), nullptr);
  EXPECT_EQ(again.byId("A")->kept.str("mood", ""), "odd");
  EXPECT_EQ(again.byId("A")->at, "2026-01-01T00:00:00Z");
  EXPECT_EQ(again.byId("A")->from.extra.str("style", ""), "flat");

  Record arrived;
  const std::vector<uint8_t> bytes = {1, 2};
  EXPECT_TRUE(changed(arrived, bytes));
  // The SHA-256 of the bytes 1, 2, with the prefix that names the algorithm. Dropping the second
  // byte is enough to count as a change.
  arrived.arrived = "sha256:" + std::string("a12871fee210fb8619291eaea194581cbd2531e4b23759d225f6806923f63222");
  EXPECT_FALSE(changed(arrived, bytes));
  EXPECT_TRUE(changed(arrived, {1}));

  game::Session empty;
  // An empty model in a project without a credits file must not create one.
  EXPECT_FALSE(writeOp(empty, empty.projectFiles(), Credits{}, &op));
}

TEST(CreditRecords, NowIsTheHostClocksUtcTime) {
  // The extra 3661 seconds are 3600 + 60 + 1, so hours, minutes and seconds each read 01 and each
  // has to be padded to two digits.
  setFixedHostClock(true, 1767225600.0 + 3661);  // 2026-01-01 01:01:01
  EXPECT_EQ(now(), "2026-01-01T01:01:01Z");
  // The fixed time outlives the test unless it is switched off again.
  setFixedHostClock(false, 0);
}

}  // namespace
}  // namespace tvu::credits
