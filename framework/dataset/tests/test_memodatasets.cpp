/*
 * Checks two data sets whose contents live inside a memo field of a master record, as text in
 * sections. The first presents keys of several sections as one record with typed fields; the
 * second presents the lines of one section as many records. Both read from the master's current
 * text and write back into it, putting the master into edit and leaving the rest of the text
 * alone. The tests compare the whole memo text, so a change outside the intended entry shows up.
 */
#include "DataSetTestSupport.h"
#include "QelErrors.h"
#include "QelMemoDataSets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::testing;

namespace {

// Waga has a decimal comma and Godzina a decimal point, and both have to be readable. Obce belongs
// to no field and ends in blanks, so it shows whether foreign lines survive a write unchanged.
const std::string kPatientText =
    "[Osobowe]\r\n"
    "Wzrost=180\r\n"
    "Obce=zostaje  \r\n"
    "Waga=72,5\r\n"
    "Palacz=TAK\r\n"
    "Godzina=0.5\r\n"
    "[eWUS]\r\n"
    "Login=abc\r\n"
    "[Uwagi]\r\n"
    "Opis=linia1<br/>linia2\r\n"
    "[Uwagi.Notatka]\r\n"
    ".pierwsza\r\n"
    ".druga\r\n"
    "[Uwagi.Surowe]\r\n"
    "a=1\r\n"
    "b\r\n";

class MemoRecordTest : public MemoMasterTest {
protected:
    void SetUp() override {
        master.Name = "Pacjenci";
        master.TableName = "PACJENCI";
        // Two master records, each with its own text; the second lacks most of the keys and serves
        // the test that moves the master.
        OpenMaster("ID", {{1, kPatientText}, {2, "[Osobowe]\r\nWzrost=150\r\n"}});
        // Each line gives name, type letter, size, section and key, optionally followed by a
        // label. The key may differ from the field name, as DataUr does for Urodzony. Types U and
        // V take a whole section instead of a key, named after the section and the key: Uwagi and
        // Notatka give [Uwagi.Notatka].
        OpenMemo({"Wzrost;I;0;Osobowe;Wzrost",
                  "Waga;N;0;Osobowe;Waga",
                  "Urodzony;D;0;Osobowe;DataUr",
                  "Godzina;T;0;Osobowe;Godzina",
                  "",
                  "Palacz;B;0;Osobowe;Palacz",
                  "Imie;C;30;Osobowe;Imie;Imię ojca",
                  "Opis;M;0;Uwagi;Opis",
                  "Notatka;U;0;Uwagi;Notatka",
                  "Surowe;V;0;Uwagi;Surowe"});
    }
};

TEST_F(MemoRecordTest, ReadsEveryTypeLetter) {
    ASSERT_TRUE(memo.Active());
    EXPECT_EQ(memo.RecordCount(), 1);
    EXPECT_EQ(memo.FieldCount(), 9) << "blank structure lines are ignored";
    EXPECT_EQ(memo.FieldByName("Wzrost").Value(), Variant(180));
    EXPECT_DOUBLE_EQ(memo.FieldByName("Waga").AsFloat(), 72.5);
    // The text has no DataUr key; a missing entry reads as null, not as zero.
    EXPECT_TRUE(memo.FieldByName("Urodzony").IsNull());
    EXPECT_DOUBLE_EQ(memo.FieldByName("Godzina").AsDateTime(), 0.5);
    EXPECT_EQ(memo.FieldByName("Palacz").Value(), Variant(true));
    EXPECT_TRUE(memo.FieldByName("Imie").IsNull());
    EXPECT_EQ(memo.FieldByName("Opis").AsString(), "linia1\nlinia2");
    // Lines of a U section carry a leading dot that is removed on reading. A V section, as in
    // Surowe, is taken over as it stands.
    EXPECT_EQ(memo.FieldByName("Notatka").AsString(), "pierwsza\ndruga");
    EXPECT_EQ(memo.FieldByName("Surowe").AsString(), "a=1\nb");
    EXPECT_EQ(memo.FieldDefByName("Imie").DisplayLabel, "Imię ojca");
    // Without a label in the structure line, the field name serves as the label.
    EXPECT_EQ(memo.FieldDefByName("Waga").DisplayLabel, "Waga");
    EXPECT_EQ(memo.FieldByName("Imie").Size(), 30);
}

struct MemoWriteCase {
    const char* name;
    const char* field;
    Variant value;
    std::string from;    // the part of the master text that changes
    std::string to;
};

// Combines the memo fixture with a write case, so each case starts from the unchanged text.
class MemoWriteTest : public MemoRecordTest, public ::testing::WithParamInterface<MemoWriteCase> {};

TEST_P(MemoWriteTest, ChangesOnlyItsOwnEntry) {
    const auto& c = GetParam();
    Write(c.field, c.value);
    // The expected text is the original with a single part replaced, so sections, key order and
    // the trailing blanks of Obce must all stay as they were.
    EXPECT_EQ(MasterText(), Replace(kPatientText, c.from, c.to));
    EXPECT_EQ(master.State(), TDataSetState::dsEdit) << "the master is put into edit";
    master.Post();
    EXPECT_EQ(memo.RecordCount(), 1);
}

// Numbers are written with a decimal comma, and false as F although TAK was read for true. A new
// key goes to the end of its section, here after Godzina. A date is stored as its day number. A
// time keeps just the fraction, so 45000.25 becomes 0,25. Both kinds of line break in the value
// turn into the same mark.
INSTANTIATE_TEST_SUITE_P(
    Types, MemoWriteTest,
    ::testing::Values(
        MemoWriteCase{"Integer", "Wzrost", Variant(181), "Wzrost=180", "Wzrost=181"},
        MemoWriteCase{"NullDeletesTheKey", "Wzrost", Variant(), "Wzrost=180\r\n", ""},
        MemoWriteCase{"Float", "Waga", Variant(70.25), "Waga=72,5", "Waga=70,25"},
        MemoWriteCase{"Boolean", "Palacz", Variant(false), "Palacz=TAK", "Palacz=F"},
        MemoWriteCase{"NewKeyJoinsItsSection", "Imie", Variant("Jan"), "Godzina=0.5\r\n", "Godzina=0.5\r\nImie=Jan\r\n"},
        MemoWriteCase{"DateAsDayNumber", "Urodzony", Variant::FromDateTime(45000), "Godzina=0.5\r\n", "Godzina=0.5\r\nDataUr=45000\r\n"},
        MemoWriteCase{"TimeAsFraction", "Godzina", Variant::FromDateTime(45000.25), "Godzina=0.5", "Godzina=0,25"},
        MemoWriteCase{"LineBreaksAsBr", "Opis", Variant("a\r\nb\nc"), "Opis=linia1<br/>linia2", "Opis=a<br/>b<br/>c"},
        MemoWriteCase{"MemoSection", "Notatka", Variant("jeden"), ".pierwsza\r\n.druga\r\n", ".jeden\r\n"},
        MemoWriteCase{"RawSection", "Surowe", Variant("x=2"), "a=1\r\nb\r\n", "x=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoRecordTest, FollowsTheMasterRecordAndState) {
    // Moving the master reloads the memo record: the height changes to 150, and a key missing from
    // the new text reads as null instead of keeping the earlier value.
    master.Next();
    EXPECT_EQ(memo.FieldByName("Wzrost").AsInteger(), 150);
    EXPECT_TRUE(memo.FieldByName("Palacz").IsNull());
    master.Close();
    // The memo data set closes together with its master.
    EXPECT_FALSE(memo.Active());
}

TEST_F(MemoRecordTest, OldValueAndIdentLookup) {
    // Section and key are matched in either case; an unknown key gives a null pointer.
    DataSetField* f = memo.FieldByIdent("osobowe", "WZROST");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FieldName(), "Wzrost");
    EXPECT_EQ(memo.FieldByIdent("Osobowe", "Brak"), nullptr);
    EXPECT_EQ(memo.QelOldValue(*f), "180");
    Write("Wzrost", Variant(190));
    Write("Wzrost", Variant(200));
    // The old value is the one before the latest write, not the one first loaded: after 180, 190
    // and 200 it is 190.
    EXPECT_EQ(memo.QelOldValue(*f), "190");
    // The address has four parts here: the master's table, its memo field, the section and the
    // key.
    EXPECT_EQ(FieldAddress(*f), "PACJENCI.DANE.Osobowe.Wzrost");
}

TEST_F(MemoRecordTest, HandlersAreAttachedToEveryField) {
    std::vector<std::string> changed;
    // The first handler is told of a changed field; the second supplies the display text, which
    // FieldText returns.
    memo.QelCreateFieldStructure([&](DataSetField& f) { changed.push_back(f.FieldName()); },
                                 [](DataSetField& f) { return "<" + f.AsString() + ">"; });
    ASSERT_TRUE(memo.Active()) << "recreating the fields keeps the link";
    Write("Waga", Variant(80));
    EXPECT_EQ(changed, (std::vector<std::string>{"Waga"}));
    EXPECT_EQ(memo.FieldText(memo.FieldByName("Wzrost")), "<180>");
}

TEST(MemoStructure, ShortLinesAreRefused) {
    // Four parts are too few, because the key is missing. The type letter below is accepted in
    // lower case and stored in upper case.
    EXPECT_THROW(ParseMemoStructureLine("Wzrost;I;0;Osobowe"), Error);
    auto layout = ParseMemoStructureLine("Cena;n;12;Ceny;Netto;Cena netto;PLN;złote");
    EXPECT_EQ(layout.Type, 'N');
    EXPECT_EQ(layout.Size, 12);
    EXPECT_EQ(layout.UnitCode, "PLN");
    EXPECT_EQ(layout.UnitText, "złote");
}

// ---------------------------------------------------------------- memo file

const std::string kFirmText =
    "[Ogolne]\r\n"
    "Nip=123\r\n"
    "[KontaBankowe]\r\n"
    "PKO;Bank PKO;1,5\r\n"
    "\r\n"
    "ING;;\r\n"
    "[Inne]\r\n"
    "x=1\r\n";

// One master record holds a text in which the accounts are the middle section, so that there is
// text both before and after it to preserve.
class MemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        master.TableName = "FIRMY";
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("DANE").SetAsString(kFirmText);
        master.Post();
        master.MergeChangeLog();

        accounts.AddField("Ident", TFieldType::ftString, 3);
        accounts.AddField("Nazwa", TFieldType::ftString, 25);
        accounts.AddField("Marza", TFieldType::ftFloat);
        accounts.SectionName = "KontaBankowe";
        accounts.KeyField = "Ident";
        accounts.SetDataField("DANE");
        // Attached last: the data set is active from here on, so its fields, section and key must
        // be defined before.
        accounts.SetDataSource(&master);
    }
    // Builds the whole expected memo text around the given account lines, each of which has to
    // bring its own line break.
    std::string Section(const std::string& lines) {
        return "[Ogolne]\r\nNip=123\r\n[KontaBankowe]\r\n" + lines + "[Inne]\r\nx=1\r\n";
    }
    // Declared before the accounts, which refer to it, and so destroyed after them.
    TQelClientDataSet master;
    TQelMemoFileDataSet accounts;
};

TEST_F(MemoFileTest, LoadsOneRecordPerNonBlankLine) {
    ASSERT_TRUE(accounts.Active());
    EXPECT_EQ(accounts.RecordCount(), 2);
    EXPECT_EQ(Column(accounts, "Ident"), (std::vector<std::string>{"PKO", "ING"}));
    EXPECT_DOUBLE_EQ(accounts.FieldByName("Marza").AsFloat(), 1.5);
    accounts.Last();
    // Empty parts between delimiters read as null: "ING;;" has neither a name nor a margin.
    EXPECT_TRUE(accounts.FieldByName("Nazwa").IsNull());
    EXPECT_TRUE(accounts.FieldByName("Marza").IsNull());
    // Filling the data set from the text does not count as a change.
    EXPECT_EQ(accounts.ChangeCount(), 0);
}

TEST_F(MemoFileTest, PostAndDeleteRewriteOnlyTheSection) {
    accounts.Append();
    accounts.FieldByName("Ident").SetAsString("MBK");
    accounts.FieldByName("Nazwa").SetAsString("  mBank ");
    accounts.FieldByName("Marza").SetAsFloat(2.25);
    accounts.Post();
    EXPECT_EQ(master.State(), TDataSetState::dsEdit);
    // The section is written anew from the records. The blank line between the two accounts is
    // gone, the name is trimmed, and the new record comes last.
    EXPECT_EQ(master.FieldByName("DANE").AsString(), Section("PKO;Bank PKO;1,5\r\nING;;\r\nMBK;mBank;2,25\r\n"));
    accounts.First();
    accounts.Delete();
    // Deleting rewrites the section at once; no further Post on the accounts is needed.
    EXPECT_EQ(master.FieldByName("DANE").AsString(), Section("ING;;\r\nMBK;mBank;2,25\r\n"));
    accounts.First();
    // Edits a record without touching its key. The duplicate check has to leave out the record
    // being posted, or it would find the record itself.
    accounts.Edit();
    accounts.FieldByName("Nazwa").SetAsString("ING Bank");
    accounts.Post();
    EXPECT_EQ(master.FieldByName("DANE").AsString(), Section("ING;ING Bank;\r\nMBK;mBank;2,25\r\n"))
        << "keeping its own key is no duplicate";
}

struct RefusalCase {
    const char* name;
    const char* ident;
    const char* nazwa;
    const char* message;
};

// Each case starts from the two loaded accounts and tries to add a third that must be refused.
class MemoFileRefusalTest : public MemoFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MemoFileRefusalTest, RefusesAndKeepsTheRecordOpen) {
    const auto& c = GetParam();
    accounts.Append();
    accounts.FieldByName("Ident").SetAsString(c.ident);
    accounts.FieldByName("Nazwa").SetAsString(c.nazwa);
    try {
        accounts.Post();
        // Reached if Post accepts the record; it fails the test and leaves the function before the
        // state checks.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The refused record stays in insert state, so the user can correct and post it again. Neither
    // the text nor the state of the master may have changed by then.
    EXPECT_EQ(accounts.State(), TDataSetState::dsInsert);
    EXPECT_EQ(master.FieldByName("DANE").AsString(), kFirmText);
    EXPECT_EQ(master.State(), TDataSetState::dsBrowse);
}

// A value containing the delimiter would split into two parts on the next load. The key is trimmed
// before it is compared, so " PKO " collides with the stored one and the message names it without
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoFileRefusalTest,
    ::testing::Values(RefusalCase{"Delimiter", "X1", "A;B", "Znak ;\n\rnie może występować w danych (pole Nazwa)"},
                      RefusalCase{"DuplicateKey", "ING", "Inny", "Istnieje już identyfikator ING"},
                      RefusalCase{"DuplicateAfterTrim", " PKO ", "Inny", "Istnieje już identyfikator PKO"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoFile, StringsInAndOutWithoutAMaster) {
    TQelMemoFileDataSet criteria;
    // Has to match the text below, where the equals sign separates the parts.
    criteria.Delimiter = "=";
    criteria.AddField("Kod", TFieldType::ftString, 5);
    criteria.AddField("Nazwa", TFieldType::ftString, 1000);
    criteria.AddField("Ilosc", TFieldType::ftInteger);
    // Blank lines are skipped, even those made of spaces, and both kinds of line break are
    // accepted. The last line has one part, so its other two fields stay empty.
    criteria.LoadFromString("A1=Pierwsze=3\n\n  \nB2=Drugie=x\r\nC3");
    EXPECT_EQ(criteria.RecordCount(), 3);
    criteria.SetRecNo(2);
    EXPECT_TRUE(criteria.FieldByName("Ilosc").IsNull()) << "an unreadable number stays empty";
    // Saving writes a delimiter for each empty field, so "C3" comes back as "C3==". Lines are
    // joined by CRLF with none after the last.
    EXPECT_EQ(criteria.SaveToString(), "A1=Pierwsze=3\r\nB2=Drugie=\r\nC3==");
    criteria.LoadFromStrings({"Z=Ostatnie=1"});
    // Loading again replaces the earlier records and does not add to them.
    EXPECT_EQ(criteria.SaveToStrings(), (std::vector<std::string>{"Z=Ostatnie=1"}));
}

} // namespace
