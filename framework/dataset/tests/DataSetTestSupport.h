#pragma once
// Shared helpers of the dataset tests: a small people table, an in-memory
// provider that records what it is asked to run and a memo master table.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelUserInteraction.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qel::testing {

inline void DefinePeople(TQelClientDataSet& ds) {
    TQelFieldDef id;
    id.Name = "ID";
    id.DataType = TFieldType::ftInteger;
    id.InKey = true;
    ds.AddFieldDef(id);
    ds.AddField("NAZWISKO", TFieldType::ftString, 30);
    ds.AddField("KWOTA", TFieldType::ftFloat);
    ds.AddField("DATA", TFieldType::ftDate);
}

inline void AddPerson(TQelClientDataSet& ds, std::int64_t id, const std::string& name, double amount) {
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(id);
    ds.FieldByName("NAZWISKO").SetAsString(name);
    ds.FieldByName("KWOTA").SetAsFloat(amount);
    ds.Post();
}

// Rows Kowalski(1), Nowak(2), Adamski(3), change log merged; moreFields
// adds the test's own fields before the dataset is made.
inline void OpenPeople(TQelClientDataSet& ds, const std::function<void(TQelClientDataSet&)>& moreFields = {}) {
    DefinePeople(ds);
    if (moreFields) moreFields(ds);
    ds.CreateDataSet();
    AddPerson(ds, 1, "Kowalski", 10.5);
    AddPerson(ds, 2, "Nowak", 20);
    AddPerson(ds, 3, "Adamski", 30.25);
    ds.MergeChangeLog();
    ds.First();
}

inline std::vector<std::string> Column(TQelClientDataSet& ds, const std::string& field) {
    std::vector<std::string> out;
    auto mark = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).AsString());
    if (ds.BookmarkValid(mark)) ds.GotoBookmark(mark);
    return out;
}

class FakeProvider : public TQelDataSetProvider {
public:
    TQelProviderResult result;
    std::vector<std::string> opened;
    std::vector<std::string> executed;
    std::vector<std::vector<Variant>> executedParams;
    // Rows changed by the next statements (1 when the queue is empty); a
    // negative count throws a database error instead.
    std::deque<std::int64_t> rowCounts;
    std::string failOpen;

    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override {
        opened.push_back(sql);
        if (!failOpen.empty()) throw std::runtime_error(failOpen);
        return result;
    }
    std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) override {
        executed.push_back(sql);
        executedParams.push_back(params);
        std::int64_t n = 1;
        if (!rowCounts.empty()) {
            n = rowCounts.front();
            rowCounts.pop_front();
        }
        if (n < 0) throw std::runtime_error("lock conflict on no wait transaction");
        return n;
    }
};

inline TQelProviderResult PeopleResult() {
    TQelProviderResult r;
    TQelFieldDef id;
    id.Name = "ID";
    id.DataType = TFieldType::ftInteger;
    id.InKey = true;
    r.Fields.push_back(id);
    TQelFieldDef name;
    name.Name = "NAZWISKO";
    name.DataType = TFieldType::ftString;
    name.Size = 30;
    r.Fields.push_back(name);
    TQelFieldDef amount;
    amount.Name = "KWOTA";
    amount.DataType = TFieldType::ftFloat;
    r.Fields.push_back(amount);
    r.Rows.push_back({Variant(1), Variant("Kowalski"), Variant(10.5)});
    r.Rows.push_back({Variant(2), Variant("Nowak"), Variant(20.0)});
    return r;
}

// Installs a scripted interaction for the test's lifetime.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<bool> answers)
        : script_(std::make_shared<ScriptedInteraction>(std::move(answers))),
          previous_(SetUserInteraction(script_)) {}
    ~ScriptedAnswers() { SetUserInteraction(previous_); }
    ScriptedInteraction& operator*() { return *script_; }
    ScriptedInteraction* operator->() { return script_.get(); }

private:
    std::shared_ptr<ScriptedInteraction> script_;
    std::shared_ptr<UserInteraction> previous_;
};

// The text with its first `from` replaced; a missing `from` fails the test.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
    return text;
}

// A master table whose memo field DANE holds parameter text, and a memo
// record dataset over it.
class MemoMasterTest : public ::testing::Test {
protected:
    // Rows of (key, DANE); change log merged, positioned on the first row.
    void OpenMaster(const std::string& keyField, const std::vector<std::pair<std::int64_t, std::string>>& rows) {
        master.AddField(keyField, TFieldType::ftInteger);
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        for (const auto& [key, text] : rows) {
            master.Append();
            master.FieldByName(keyField).SetAsInteger(key);
            master.FieldByName("DANE").SetAsString(text);
            master.Post();
        }
        master.MergeChangeLog();
        master.First();
    }
    void OpenMemo(std::vector<std::string> structure) {
        memo.QelMemoStructure = std::move(structure);
        memo.QelCreateRecordFields();
        memo.SetDataSource(&master);
        memo.SetDataField("DANE");
    }
    void Write(const std::string& field, const Variant& value) {
        memo.Edit();
        memo.FieldByName(field).SetValue(value);
        memo.Post();
    }
    std::string MasterText() { return master.FieldByName("DANE").AsString(); }

    TQelClientDataSet master;
    TQelMemoRecordDataSet memo;
};

} // namespace qel::testing
