/*
 * Builds a small DICOM dataset in memory, attributes first and computed pixels last, and writes it
 * to the path the caller gives.
 */
#pragma once
// A multi-frame 16-bit monochrome image made with the toolkit: a gradient
// whose frames differ, with a stored window and pixel spacing.
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <string>
#include <vector>

namespace zalacznikitest {

// The result reflects only the final save. `side` must fit in 16 bits, and with three frames a
// side up to 156 keeps samples within 12 bits.
inline bool MakeGradient(const std::string& file, int frames = 3, int side = 16)
{
    DcmFileFormat ff;
    DcmDataset* d = ff.getDataset();
    char uid[100];
    d->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    // The insert copies the string, so `uid` can be reused for the next identifier.
    d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d->putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT));
    d->putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT));
    d->putAndInsertString(DCM_Modality, "OT");
    d->putAndInsertString(DCM_PatientName, "Nowak^Anna");
    d->putAndInsertString(DCM_PatientID, "80010112345");
    d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    d->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(side));
    d->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(side));
    d->putAndInsertUint16(DCM_BitsAllocated, 16);
    d->putAndInsertUint16(DCM_BitsStored, 12);
    d->putAndInsertUint16(DCM_HighBit, 11);
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    d->putAndInsertString(DCM_NumberOfFrames, std::to_string(frames).c_str());
    // The window spans roughly 0 to 400: frame 0 (0 to 375) fits, while frame 2 (200 to 575)
    // saturates from x = 8.
    d->putAndInsertString(DCM_WindowCenter, "200");
    d->putAndInsertString(DCM_WindowWidth, "400");
    // Row spacing comes first, then column spacing; unequal values expose a swap.
    d->putAndInsertString(DCM_PixelSpacing, "0.5\\0.25");
    std::vector<Uint16> px(static_cast<std::size_t>(frames) * side * side);
    // Rows are identical; x = 3 in frame 2 gives 75 + 200 = 275.
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                px[static_cast<std::size_t>(f) * side * side + y * side + x] = static_cast<Uint16>(x * 25 + f * 100);
    // The length counts 16-bit values, not bytes: 768 by default.
    d->putAndInsertUint16Array(DCM_PixelData, px.data(), static_cast<unsigned long>(px.size()));
    return ff.saveFile(file.c_str(), EXS_LittleEndianExplicit).good();
}

} // namespace zalacznikitest
