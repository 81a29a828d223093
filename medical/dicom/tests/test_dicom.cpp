// Device descriptions, study identifiers, the worklist answer and the checks
// a received object passes before it is kept.
#include "OdbiorDicom.h"
#include "StrukturaDicom.h"
#include "QelErrors.h"
#include "UrzadzeniaDicom.h"
#include "WorklistDicom.h"
#include "support/PeersDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <zlib.h>

using namespace qel;
using dicomtest::Folder;

namespace {

// Collects the tags of one level only, as "(gggg,eeee)" strings; the content of sequences is not
// entered. Comparing the whole set also catches attributes that should not be there, which looking
// up single tags would miss.
std::set<std::string> Tags(DcmItem& item)
{
    std::set<std::string> wynik;
    for (unsigned long i = 0; i < item.card(); ++i)
        wynik.insert(item.getElement(i)->getTag().toString().c_str());
    return wynik;
}

// An absent attribute and an empty one both give "", so callers that care about the difference
// must check tagExists as well.
std::string Value(DcmItem& item, const DcmTagKey& tag)
{
    OFString v;
    item.findAndGetOFStringArray(tag, v);
    return v.c_str();
}

// InstitutionName is the one value here with a letter beyond ASCII. Whether a query asks for it
// therefore decides whether the answer needs a character set.
DaneWorklisty Dane()
{
    DaneWorklisty d;
    d.AccessionNumber = "4711";
    d.InstitutionName = "Poradnia ogólna";
    d.ReferringPhysician = "Lekarz^Jan";
    d.PatientName = "Nowak^Anna";
    d.PatientID = "80010112345";
    d.PatientBirthDate = "19800101";
    d.PatientSex = "K";
    d.StudyInstanceUID = "2.25.1.4711";
    d.ProcedureDescription = "RTG klatki";
    d.ProcedureID = "87.44";
    d.StartDate = "20261218";
    d.StartTime = "101500";
    return d;
}

} // namespace

TEST(OpisUrzadzen, DefaultsFillWhatASectionLeavesOut)
{
    // The first section gives only NAME and so shows the defaults; the second sets everything
    // except NAME. Values from one section must not carry over into the other.
    const auto u = CzytajOpisUrzadzen("[USG]\r\nNAME=Aparat USG\r\n[RTG]\r\nREMOTEHOST=10.0.0.5\r\nREMOTEPORT=11112\r\n"
                                      "LOCALPORT=4006\r\nREMOTEAE=PACS\r\nLOCALAE=GABINET\r\nRETRIEVEMETHOD=2\r\n"
                                      "DESTINATION=GAB_MOVE\r\nUIDROOT=1.2.3\r\nMAXSIZE=5\r\n");
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(PozycjaUrzadzenia(u[0]), "USG=Aparat USG");
    EXPECT_EQ(u[0].RemoteHost, "LocalHost");
    EXPECT_EQ(u[0].RemotePort, 104);
    EXPECT_EQ(u[0].LocalPort, 104);
    EXPECT_EQ(u[0].RemoteAE, "TEST");
    EXPECT_EQ(u[0].LocalAE, "TARVEL");
    EXPECT_EQ(u[0].RetrieveMethod, 1);
    EXPECT_EQ(u[0].Destination, "TARVEL");
    // MAXSIZE is given in megabytes and kept in bytes: the default is 200 * 1024 * 1024 =
    // 209715200, and MAXSIZE=5 below becomes 5242880.
    EXPECT_EQ(u[0].MaxRozmiar, 200ull * 1024 * 1024);
    // Without NAME the label keeps its equals sign with nothing after it.
    EXPECT_EQ(PozycjaUrzadzenia(u[1]), "RTG=");
    EXPECT_EQ(u[1].RemoteHost, "10.0.0.5");
    EXPECT_EQ(u[1].RemotePort, 11112);
    EXPECT_EQ(u[1].LocalPort, 4006);
    EXPECT_EQ(u[1].RemoteAE, "PACS");
    EXPECT_EQ(u[1].LocalAE, "GABINET");
    EXPECT_EQ(u[1].RetrieveMethod, 2);
    EXPECT_EQ(u[1].Destination, "GAB_MOVE");
    EXPECT_EQ(u[1].UidRoot, "1.2.3");
    EXPECT_EQ(u[1].MaxRozmiar, 5ull * 1024 * 1024);
}

TEST(OpisUrzadzen, BadNumbersKeepTheirDefaultsAndNoSectionGivesNoDevice)
{
    // A number counts only when the whole text is a valid one: "12x" is not read as 12, and a
    // negative port is rejected like a word. The lines end in LF alone here, against CRLF in the
    // test above.
    const auto u = CzytajOpisUrzadzen("[A]\nREMOTEPORT=abc\nLOCALPORT=-5\nRETRIEVEMETHOD=\nMAXSIZE=12x\n");
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].RemotePort, 104);
    EXPECT_EQ(u[0].LocalPort, 104);
    EXPECT_EQ(u[0].RetrieveMethod, 1);
    EXPECT_EQ(u[0].MaxRozmiar, 200ull * 1024 * 1024);
    EXPECT_TRUE(CzytajOpisUrzadzen("").empty());
    // A key placed before the first section header belongs to no device and creates none.
    EXPECT_TRUE(CzytajOpisUrzadzen("REMOTEHOST=x\n").empty());
}

TEST(IdentyfikatoryBadan, StudyUidIsRootDotKeyAndStaysAValidUid)
{
    EXPECT_EQ(StudyInstanceUid("1.2.826.0.1.3680043.2", 4711), "1.2.826.0.1.3680043.2.4711");
    // Each root breaks one rule of DICOM UIDs. The last is valid alone with its 62 characters, but
    // ".4711" makes it 67, over the 64 allowed, so the length has to be checked on the joined
    // identifier.
    const struct {
        const char* name;
        std::string root;
    } bad[] = {
        {"empty", ""},
        {"letters", "1.2.abc"},
        {"empty component", "1..2"},
        {"leading zero", "1.02.3"},
        {"trailing dot", "1.2."},
        {"too long with the key", "1." + std::string(60, '9')},
    };
    for (const auto& b : bad)
        EXPECT_THROW(StudyInstanceUid(b.root, 4711), Error) << b.name;
}

TEST(IdentyfikatoryBadan, InstallationRootIsMadeOnceAndKept)
{
    Folder dir;
    const std::string ini = dir / "system.ini";
    dicomtest::WriteFile(ini, "[PROGRAM]\r\nPACS=x\r\n");
    const std::string first = KorzenUidInstalacji(ini);
    EXPECT_EQ(first.rfind("2.25.", 0), 0u) << first;
    // The largest signed 32-bit key adds a dot and ten digits, so this passes only if the
    // generated root is at most 64 - 11 = 53 characters long.
    EXPECT_NO_THROW(StudyInstanceUid(first, 2147483647));
    // The second call must return the stored root. A new one each time would give the same study
    // key a different UID.
    EXPECT_EQ(KorzenUidInstalacji(ini), first);
    // Storing the root must leave the other settings of the file in place.
    EXPECT_NE(dicomtest::ReadFile(ini).find("PACS=x"), std::string::npos);
    EXPECT_NE(NowyKorzenUid(), first);
}

TEST(Worklista, OnlyTheAskedAttributesAreAnswered)
{
    DcmDataset pytanie;
    // An attribute with an empty value is how a worklist query asks for it to be returned.
    pytanie.putAndInsertString(DCM_PatientName, "");
    const auto odp = OdpowiedzWorklisty(pytanie, Dane());
    // The set is exact, so it also shows that a plain ASCII answer carries no Specific Character
    // Set.
    EXPECT_EQ(Tags(*odp), (std::set<std::string>{"(0010,0010)"}));
    EXPECT_EQ(Value(*odp, DCM_PatientName), "Nowak^Anna");
}

TEST(Worklista, EveryAttributeOfTheTableWithItsValue)
{
    DcmDataset pytanie;
    const DcmTagKey proste[] = {DCM_AccessionNumber, DCM_InstitutionName, DCM_ReferringPhysicianName,
                                DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex,
                                DCM_StudyInstanceUID, DCM_RequestingPhysician, DCM_RequestedProcedureDescription,
                                DCM_RequestedProcedureID, DCM_RequestedProcedurePriority,
                                DCM_PatientTransportArrangements, DCM_AdmissionID, DCM_CurrentPatientLocation,
                                DCM_PatientWeight, DCM_ConfidentialityConstraintOnPatientDataDescription,
                                DCM_OtherPatientNames};
    for (const auto& t : proste)
        pytanie.insertEmptyElement(t);
    // These sequences are asked for without any item inside.
    pytanie.insertEmptyElement(DCM_ReferencedStudySequence);
    pytanie.insertEmptyElement(DCM_ReferencedPatientSequence);
    DcmItem* krok = nullptr;
    // Creates the sequence together with its first item. The item stays owned by the query, so
    // krok must not be deleted and is valid only as long as pytanie is.
    pytanie.findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, krok, 0);
    krok->insertEmptyElement(DCM_ScheduledProcedureStepStartDate);
    krok->insertEmptyElement(DCM_ScheduledProcedureStepStartTime);
    krok->insertEmptyElement(DCM_Modality);
    krok->insertEmptyElement(DCM_ScheduledStationAETitle);

    const auto odp = OdpowiedzWorklisty(pytanie, Dane());
    // An attribute outside the table is not answered even when asked; a
    // name beyond ASCII brings the character set.
    EXPECT_FALSE(odp->tagExists(DCM_OtherPatientNames));
    // ISO_IR 192 is UTF-8. The attribute was not in the query; the "ó" in the institution name
    // brings it in.
    EXPECT_EQ(Value(*odp, DCM_SpecificCharacterSet), "ISO_IR 192");
    const struct {
        DcmTagKey tag;
        std::string value;
    } expected[] = {
        {DCM_AccessionNumber, "4711"}, {DCM_InstitutionName, "Poradnia ogólna"},
        {DCM_ReferringPhysicianName, "Lekarz^Jan"}, {DCM_PatientName, "Nowak^Anna"},
        {DCM_PatientID, "80010112345"}, {DCM_PatientBirthDate, "19800101"}, {DCM_PatientSex, "K"},
        {DCM_StudyInstanceUID, "2.25.1.4711"}, {DCM_RequestingPhysician, ""},
        {DCM_RequestedProcedureDescription, "RTG klatki"}, {DCM_RequestedProcedureID, "87.44"},
        {DCM_RequestedProcedurePriority, ""}, {DCM_AdmissionID, ""}, {DCM_PatientWeight, ""},
    };
    for (const auto& e : expected) {
        // Presence is checked apart from the value, because several expected values are empty and
        // Value gives "" for a missing attribute too.
        EXPECT_TRUE(odp->tagExists(e.tag)) << e.tag.toString();
        EXPECT_EQ(Value(*odp, e.tag), e.value) << e.tag.toString();
    }
    DcmSequenceOfItems* badania = nullptr;
    ASSERT_TRUE(odp->findAndGetSequence(DCM_ReferencedStudySequence, badania).good());
    // A sequence that was asked for but has no data is answered as present with zero items, not
    // left out.
    EXPECT_EQ(badania->card(), 0u);
    DcmItem* pozycja = nullptr;
    ASSERT_TRUE(odp->findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, pozycja, 0).good());
    // The same rule holds inside the item: exactly the four attributes asked for come back, with
    // Modality present although empty.
    EXPECT_EQ(Tags(*pozycja), (std::set<std::string>{"(0008,0060)", "(0040,0001)", "(0040,0002)", "(0040,0003)"}));
    EXPECT_EQ(Value(*pozycja, DCM_ScheduledProcedureStepStartDate), "20261218");
    EXPECT_EQ(Value(*pozycja, DCM_ScheduledProcedureStepStartTime), "101500");
    EXPECT_EQ(Value(*pozycja, DCM_Modality), "");
    DcmSequenceOfItems* kroki = nullptr;
    odp->findAndGetSequence(DCM_ScheduledProcedureStepSequence, kroki);
    EXPECT_EQ(kroki->card(), 1u);
}

// ---------------------------------------------------------------------------
// A received data set is kept only when the toolkit reads it whole and it
// names its SOP class and instance.

namespace {
// Braces matter: with parentheses the two characters would pick the constructor taking a count and
// a fill character. The low byte goes first, so 0x7fe0 becomes e0 7f.
std::string Uint16Le(unsigned v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }
std::string Uint32Le(unsigned v)
{
    // The low half goes first as well: 0xfffffff0 becomes f0 ff ff ff.
    return Uint16Le(v & 0xffff) + Uint16Le(v >> 16);
}
// One element in explicit VR little endian with a 2-byte length.
std::string Element(unsigned group, unsigned element, const char* vr, const std::string& value)
{
    // The value is written as given, without padding. DICOM requires even lengths, so callers add
    // the padding themselves: the 11 characters of "1.2.3.4.5.6" are passed with a NUL as 12. A
    // value over 65535 bytes would not fit the length field.
    return Uint16Le(group) + Uint16Le(element) + vr + Uint16Le(static_cast<unsigned>(value.size())) + value;
}
// Three elements in ascending tag order, 72 bytes in all. The element limits tested further down
// count on there being exactly three.
std::string ValidDataSet()
{
    return Element(0x0008, 0x0016, "UI", std::string(UID_SecondaryCaptureImageStorage) + '\0')
           + Element(0x0008, 0x0018, "UI", std::string("1.2.3.4.5.6") + '\0') + Element(0x0010, 0x0010, "PN", "Nowak^Anna");
}
} // namespace

TEST(OdebranyObiekt, MalformedInputIsRefusedAndNothingKept)
{
    Folder dir;
    const std::string explicitLe = UID_LittleEndianExplicitTransferSyntax;
    // Broken inputs share the status 0xC000, while an object over the size limit gets 0xA700. The
    // truncated element announces 40 bytes and holds 4; the last row is a readable object of 72
    // bytes against a limit of 10.
    const struct {
        const char* name;
        std::string data;
        std::uint64_t limit;
        std::uint16_t status;
    } cases[] = {
        {"empty", "", 1024, 0xC000},
        {"preamble only", std::string(128, '\0') + "DICM", 1024, 0xC000},
        {"truncated element", ValidDataSet() + Uint16Le(0x0010) + Uint16Le(0x0020) + "LO" + Uint16Le(40) + "8001",
         1024, 0xC000},
        {"impossible length",
         ValidDataSet() + Uint16Le(0x7fe0) + Uint16Le(0x0010) + "OB" + Uint16Le(0) + Uint32Le(0xfffffff0u), 1024,
         0xC000},
        {"plain text", "To nie jest obraz, tylko zwykły tekst.\nDruga linia.\n", 1024, 0xC000},
        {"no SOP instance", Element(0x0008, 0x0016, "UI", std::string(UID_SecondaryCaptureImageStorage) + '\0'),
         1024, 0xC000},
        {"over the limit", ValidDataSet(), 10, 0xA700},
    };
    for (const auto& c : cases) {
        const std::string raw = dir / "raw";
        const std::string target = dir / "target.dcm";
        dicomtest::WriteFile(raw, c.data);
        // The target exists beforehand, so the check at the end of the loop proves that a refusal
        // removes it, not merely that nothing was created.
        dicomtest::WriteFile(target, "");
        // Declared outside the assertion, because ASSERT_NO_THROW runs its statement in a block of
        // its own and the result is needed afterwards.
        PrzyjecieObiektu w;
        ASSERT_NO_THROW(w = ZapiszOdebranyObiekt(raw, explicitLe, c.limit, target)) << c.name;
        EXPECT_FALSE(w.Przyjety) << c.name;
        EXPECT_EQ(w.Status, c.status) << c.name;
        EXPECT_FALSE(w.Powod.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
    }
}

TEST(OdebranyObiekt, AReadableObjectBecomesAFileWithMetaHeader)
{
    Folder dir;
    const std::string raw = dir / "raw";
    const std::string target = dir / "target.dcm";
    dicomtest::WriteFile(raw, ValidDataSet());
    const auto w = ZapiszOdebranyObiekt(raw, UID_LittleEndianExplicitTransferSyntax, 1024, target);
    ASSERT_TRUE(w.Przyjety) << w.Powod;
    EXPECT_EQ(w.Status, 0);
    const std::string bytes = dicomtest::ReadFile(target);
    // Stops the test before substr is asked for a position beyond the end: the preamble takes 128
    // bytes and the "DICM" mark 4.
    ASSERT_GT(bytes.size(), 132u);
    EXPECT_EQ(bytes.substr(128, 4), "DICM");
    DcmFileFormat f;
    // ERM_fileOnly accepts only data in the DICOM file format, so a bare data set written to the
    // target would fail to load here.
    ASSERT_TRUE(f.loadFile(target.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_fileOnly).good());
    // The meta header names the same instance as the data set, although the received bytes had no
    // meta header.
    EXPECT_EQ(Value(*f.getMetaInfo(), DCM_MediaStorageSOPInstanceUID), "1.2.3.4.5.6");
    EXPECT_EQ(Value(*f.getDataset(), DCM_PatientName), "Nowak^Anna");
}

namespace {

// Implicit VR leaves out the two type letters and always uses a four-byte length.
std::string ImplicitElement(unsigned group, unsigned element, const std::string& value)
{
    return Uint16Le(group) + Uint16Le(element) + Uint32Le(static_cast<unsigned>(value.size())) + value;
}

std::string ValidImplicitDataSet()
{
    return ImplicitElement(0x0008, 0x0016, std::string(UID_SecondaryCaptureImageStorage) + '\0') +
           ImplicitElement(0x0008, 0x0018, std::string("1.2.3.4.5.6") + '\0');
}

// Raw deflate, as the deflated transfer syntax carries a data set.
std::string Deflated(const std::string& data)
{
    // Zeroed allocator fields make zlib use its own memory functions.
    z_stream z{};
    // Negative window bits select a raw stream without the zlib header and checksum.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is valid only after the stream has been initialised. It is large enough for one
    // deflate call with Z_FINISH to write everything, so no output loop is needed.
    std::string out(deflateBound(&z, data.size()), '\0');
    // The cast only suits zlib's field type; deflate does not write to its input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Encapsulated pixel data: an empty offset table and `n` fragments.
std::string Fragments(int n)
{
    // OB has two reserved bytes and a four-byte length, here the undefined length. The zero-length
    // item that follows is the offset table, and it is an item of its own, so n fragments make n +
    // 1 items.
    std::string out = Uint16Le(0x7fe0) + Uint16Le(0x0010) + "OB" + std::string(2, '\0') + Uint32Le(0xFFFFFFFFu) +
                      Uint16Le(0xFFFE) + Uint16Le(0xE000) + Uint32Le(0);
    for (int i = 0; i < n; ++i)
        out += Uint16Le(0xFFFE) + Uint16Le(0xE000) + Uint32Le(4) + "abcd";
    // The sequence delimiter closes the undefined length; its own length is zero.
    return out + Uint16Le(0xFFFE) + Uint16Le(0xE0DD) + Uint32Le(0);
}

} // namespace

// Nesting is counted in every encoding a received object may come in, with
// sequences of undefined and of defined length, an unknown-VR sequence, a
// private one known only by its creator and a deflated stream; the limit
// itself passes, one level more does not, and flat fragments are no nesting.
TEST(StrukturaObiektu, ObjectsNestedDeeperThanTheLimitAreRefusedBeforeTheToolkitReadsThem)
{
    using dicomtest::Nested;
    Folder dir;
    const std::string explicitLe = UID_LittleEndianExplicitTransferSyntax;
    const std::string implicitLe = UID_LittleEndianImplicitTransferSyntax;
    const std::string deflated = UID_DeflatedExplicitVRLittleEndianTransferSyntax;
    const std::string refused = "obiekt DICOM zagnieżdżony głębiej niż 100 poziomów sekwencji";
    // Rows with an empty expectation must pass and the others must give the full refusal text. In
    // the unknown-VR row the outer data set is explicit but the nested part is built implicit,
    // because the content of a UN element of undefined length is encoded in implicit VR.
    const struct {
        const char* name;
        std::string syntax;
        std::string data;
        std::string expected;
    } cases[] = {
        {"flat", explicitLe, ValidDataSet(), ""},
        {"at the limit", explicitLe, ValidDataSet() + Nested(100, true, false), ""},
        {"one level over", explicitLe, ValidDataSet() + Nested(101, true, false), refused},
        {"ten thousand levels", explicitLe, ValidDataSet() + Nested(10000, true, false), refused},
        {"implicit VR", implicitLe, ValidImplicitDataSet() + Nested(10000, false, false), refused},
        {"defined lengths, implicit VR", implicitLe, ValidImplicitDataSet() + Nested(150, false, true), refused},
        {"defined lengths, explicit VR", explicitLe, ValidDataSet() + Nested(150, true, true), refused},
        {"unknown VR of undefined length", explicitLe,
         ValidDataSet() + Uint16Le(0x0041) + Uint16Le(0x0010) + "UN" + std::string(2, '\0') + Uint32Le(0xFFFFFFFFu) +
             Uint16Le(0xFFFE) + Uint16Le(0xE000) + Uint32Le(0xFFFFFFFFu) + Nested(150, false, false, 0x0041, 0x0010) +
             Uint16Le(0xFFFE) + Uint16Le(0xE00D) + Uint32Le(0) + Uint16Le(0xFFFE) + Uint16Le(0xE0DD) + Uint32Le(0),
         refused},
        {"private sequence of defined length", implicitLe,
         ValidImplicitDataSet() + Nested(150, false, true, 0x0009, 0x1010), refused},
        {"deflated", deflated, Deflated(ValidDataSet() + Nested(10000, true, false)), refused},
        {"deflated at the limit", deflated, Deflated(ValidDataSet() + Nested(100, true, false)), ""},
        {"ten thousand fragments", explicitLe, ValidDataSet() + Fragments(10000), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string raw = dir / "raw";
        const std::string target = dir / "target.dcm";
        dicomtest::WriteFile(raw, c.data);
        // The structure check is called directly first, so its message is known to come from it
        // and not from the receiving code.
        EXPECT_EQ(SprawdzStruktureZbioru(raw, c.syntax), c.expected);
        if (c.expected.empty())
            continue;
        dicomtest::WriteFile(target, "");
        // The size limit of 64 MB keeps the size refusal, which has another status, out of the
        // way. The receiving path must return the reason of the structure check unchanged.
        const PrzyjecieObiektu w = ZapiszOdebranyObiekt(raw, c.syntax, 64 * 1024 * 1024, target);
        EXPECT_FALSE(w.Przyjety);
        EXPECT_EQ(w.Status, 0xC000);
        EXPECT_EQ(w.Powod, refused);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // Stored files: with a meta header (also without the preamble) and bare.
    const std::string deep = dicomtest::MakeNested(dir, "deep", 10000);
    const std::string shallow = dicomtest::MakeNested(dir, "shallow", 100);
    EXPECT_EQ(SprawdzStruktureDicom(deep), refused);
    EXPECT_EQ(SprawdzStruktureDicom(shallow), "");
    const std::string noPreamble = dir / "no-preamble.dcm";
    // Cuts the 128-byte preamble and the four bytes "DICM", so the file starts directly with its
    // meta header.
    dicomtest::WriteFile(noPreamble, dicomtest::ReadFile(deep).substr(132));
    EXPECT_EQ(SprawdzStruktureDicom(noPreamble), refused);
    const std::string bare = dir / "bare.dcm";
    // A bare file has no header that names its transfer syntax, so the encoding has to be
    // recognised from the data. It is tried with explicit VR here and with implicit VR below.
    dicomtest::WriteFile(bare, ValidDataSet() + Nested(10000, true, false));
    EXPECT_EQ(SprawdzStruktureDicom(bare), refused);
    dicomtest::WriteFile(bare, ValidImplicitDataSet() + Nested(10000, false, false));
    EXPECT_EQ(SprawdzStruktureDicom(bare), refused);
}

// The width of an object is bounded as its depth is: its items (fragments
// too) and its elements are counted at every level, in both encodings and
// deflated; the limit itself passes, one more does not.
TEST(StrukturaObiektu, ObjectsWithMoreItemsOrElementsThanTheLimitsAreRefused)
{
    using dicomtest::Wide;
    Folder dir;
    const std::string explicitLe = UID_LittleEndianExplicitTransferSyntax;
    const std::string deflated = UID_DeflatedExplicitVRLittleEndianTransferSyntax;
    // Small limits keep the rows short and show that the limits passed in, not the built-in ones,
    // decide and appear in the message.
    LimityStrukturyDicom limity;
    limity.Pozycje = 10;
    limity.Elementy = 44;   // three top-level elements and the sequence: 40 in the items
    const std::string items = "obiekt DICOM zawiera więcej niż 10 pozycji sekwencji";
    const std::string elements = "obiekt DICOM zawiera więcej niż 44 elementów danych";
    // Items add up over the whole object: sequences of 6 and 5 give 11, over the limit of 10,
    // though neither exceeds it alone. The replace rewrites bytes 2 and 3, the element number, so
    // the second sequence has its own tag. Ten fragments are refused because the offset table is
    // the eleventh item. The single element added after Wide(10, 4) makes 45 against 44.
    const struct {
        const char* name;
        std::string syntax;
        std::string data;
        std::string expected;
    } cases[] = {
        {"items at the limit", explicitLe, ValidDataSet() + Wide(10, 0), ""},
        {"one item over", explicitLe, ValidDataSet() + Wide(11, 0), items},
        {"elements at the limit", explicitLe, ValidDataSet() + Wide(10, 4), ""},
        {"one element over", explicitLe, ValidDataSet() + Wide(10, 4) + Element(0x0010, 0x0020, "LO", "80"), elements},
        {"items over in two sequences", explicitLe, ValidDataSet() + Wide(6, 1) + Wide(5, 1).replace(2, 2, dicomtest::Le16(0xA731)),
         items},
        {"fragments are items", explicitLe, ValidDataSet() + Fragments(10), items},
        {"deflated, one item over", deflated, Deflated(ValidDataSet() + Wide(11, 0)), items},
        {"deflated at the limit", deflated, Deflated(ValidDataSet() + Wide(10, 4)), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string raw = dir / "raw";
        dicomtest::WriteFile(raw, c.data);
        EXPECT_EQ(SprawdzStruktureZbioru(raw, c.syntax, limity), c.expected);
    }
    // The built-in limits, on the receiving path: one item over is refused
    // with its reason and nothing kept; the object at the limit is kept.
    const std::string raw = dir / "raw";
    const std::string target = dir / "target.dcm";
    dicomtest::WriteFile(raw, ValidDataSet() + Wide(kMaxPozycjiDicom + 1, 0));
    dicomtest::WriteFile(target, "");
    // The items are empty, so the object stays far below the element limit and only the item count
    // can refuse it.
    PrzyjecieObiektu w = ZapiszOdebranyObiekt(raw, explicitLe, 64 * 1024 * 1024, target);
    EXPECT_FALSE(w.Przyjety);
    EXPECT_EQ(w.Status, 0xC000);
    EXPECT_EQ(w.Powod, "obiekt DICOM zawiera więcej niż 200000 pozycji sekwencji");
    EXPECT_FALSE(std::filesystem::exists(target));
    // At the item limit, five elements an item: one million and four elements.
    dicomtest::WriteFile(raw, ValidDataSet() + Wide(kMaxPozycjiDicom, 5));
    w = ZapiszOdebranyObiekt(raw, explicitLe, 64 * 1024 * 1024, target);
    EXPECT_FALSE(w.Przyjety);
    // The item count is exactly 200000, which passes, so the refusal can only come from the
    // elements: 200000 * 5 + 4 = 1000004.
    EXPECT_EQ(w.Powod, "obiekt DICOM zawiera więcej niż 1000000 elementów danych");
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Objects at the item limit, empty items and items of four short elements
// (the densest objects the limits let in), are received and kept by a
// process whose peak grows by at most 40 times the object's size and by no
// more than 320 MB (the toolkit's own cost of its items and elements); an
// object of the same size made of one large value costs under three times
// its size.
TEST(StrukturaObiektu, AnObjectAtTheLimitIsKeptWithinTheStatedMemory)
{
    Folder dir;
    const std::string raw = dir / "wide";
    const std::string target = dir / "wide.dcm";
    // Keeps its last value after the loop, the size of the object with four elements an item,
    // which sets the size of the flat object below.
    long size = 0;
    // Four is the most that fits when every item has the same number: 200000 * 4 + 4 = 800004
    // elements, while five would pass 1000000.
    for (unsigned elements : {0u, 4u}) {
        SCOPED_TRACE(elements);
        dicomtest::WriteFile(raw, ValidDataSet() + dicomtest::Wide(kMaxPozycjiDicom, elements));
        size = static_cast<long>(std::filesystem::file_size(raw));
        // Fatal, because measuring an object that the structure check refuses would say nothing
        // about the cost of one that is kept.
        ASSERT_EQ(SprawdzStruktureZbioru(raw, UID_LittleEndianExplicitTransferSyntax), "");
        const dicomtest::PomiarPamieci wide = dicomtest::ZmierzWDziecku([&] {
            return ZapiszOdebranyObiekt(raw, UID_LittleEndianExplicitTransferSyntax, 64 * 1024 * 1024, target)
                .Przyjety;
        });
        // The object must really have been kept; a refusal would use little memory and meet the
        // bounds below without proving them.
        EXPECT_TRUE(wide.Wynik);
        // A measurement that returned zero would satisfy both upper bounds, so it is ruled out
        // here.
        EXPECT_GT(wide.PrzyrostKb, 0);
        // The growth is in kilobytes and the size in bytes, hence the factor of 1024. This bound
        // follows the object's size; the next one is absolute and is written in kilobytes.
        EXPECT_LE(wide.PrzyrostKb * 1024, 40 * size) << "peak " << wide.PrzyrostKb << " kB for " << size << " bytes";
        EXPECT_LE(wide.PrzyrostKb, 320 * 1024);
        std::printf("object at the limit, %u elements an item: %ld bytes, peak +%ld kB (%.1f x)\n", elements, size,
                    wide.PrzyrostKb, wide.PrzyrostKb * 1024.0 / static_cast<double>(size));
    }

    const std::string flat = dir / "flat";
    std::string bytes = ValidDataSet() + Uint16Le(0x7fe0) + Uint16Le(0x0010) + "OB" + std::string(2, '\0');
    // Clears the lowest bit, as a DICOM value must have an even length: 1001 would become 1000.
    const auto value = static_cast<unsigned>(size) & ~1u;
    // One value of about the same number of bytes as the wide object, so the two measurements
    // differ in structure and hardly in size.
    bytes += Uint32Le(value) + std::string(value, 'x');
    dicomtest::WriteFile(flat, bytes);
    const dicomtest::PomiarPamieci large = dicomtest::ZmierzWDziecku([&] {
        return ZapiszOdebranyObiekt(flat, UID_LittleEndianExplicitTransferSyntax, 64 * 1024 * 1024, dir / "flat.dcm")
            .Przyjety;
    });
    EXPECT_TRUE(large.Wynik);
    // Compared with the wide object's size, which the flat file exceeds by only the few bytes of
    // its other elements and headers.
    EXPECT_LE(large.PrzyrostKb * 1024, 3 * size) << "peak " << large.PrzyrostKb << " kB";
}
