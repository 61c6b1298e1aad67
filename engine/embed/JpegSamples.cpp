// SPDX-License-Identifier: MIT
#include "engine/embed/JpegSamples.h"

#include "engine/embed/ByteReader.h"
#include "engine/embed/PixelPlanes.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace zorvane::embed {
namespace {

constexpr int BlockSize = DCTSIZE2;
constexpr std::int32_t LargestCoefficient = 1023;
constexpr float Flat = 1e-10F;

// Zig-zag position -> natural (row-major) position in a block.
constexpr std::array<int, BlockSize> ZigZag{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// libjpeg reports errors through a long jump; nothing with a destructor is made between
// a setjmp and the calls that may jump back to it.
struct JpegErrors
{
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

JpegErrors* InstallErrors(JpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    return &errors;
}

// The parts of a JPEG's bytes around its one scan.
struct ScanBounds
{
    std::uint64_t header = 0;    // the scan header's marker
    std::uint64_t dataBegin = 0; // just after the scan header
    std::uint64_t dataEnd = 0;   // the marker that ends the entropy-coded data
};

// Walks the markers up to the one scan and past its entropy-coded data, which must be
// followed by the end of the image. Nothing for any other layout.
std::optional<ScanBounds> FindScan(std::span<const unsigned char> bytes)
{
    if (!Fits(bytes, 0, 2) || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    std::uint64_t at = 2;
    std::uint64_t header = 0;
    for (;;) {
        if (!Fits(bytes, at, 4) || bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const std::uint64_t length = (std::uint64_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || !Fits(bytes, at + 2, length)) {
            return std::nullopt;
        }
        if (marker == 0xDA) {
            header = at;
            at += 2 + length;
            break;
        }
        at += 2 + length;
    }
    ScanBounds scan{header, at, at};
    for (std::uint64_t i = at; i + 1 < bytes.size(); ++i) {
        const unsigned char next = bytes[i + 1];
        if (bytes[i] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) {
            if (next != 0xD9) {
                return std::nullopt; // a second scan, or a marker we do not expect here
            }
            scan.dataEnd = i;
            return scan;
        }
    }
    return std::nullopt;
}

unsigned MagnitudeBits(std::int32_t value)
{
    unsigned bits = 0;
    for (auto magnitude = static_cast<std::uint32_t>(std::abs(value)); magnitude != 0;
         magnitude >>= 1) {
        ++bits;
    }
    return bits;
}

// Where a sample stands: its coefficient among all, and the zero run before it.
struct CoefficientSlot
{
    std::uint32_t coefficient = 0; // component's first + block * 64 + natural position
    std::uint8_t run = 0;          // zeros before it in zig-zag order, modulo 16
    std::uint8_t component = 0;
};

struct ComponentShape
{
    std::size_t first = 0; // index of its first coefficient
    std::size_t rows = 0;  // in blocks
    std::size_t columns = 0;
    std::array<std::uint16_t, BlockSize> quantisation{}; // natural order
    std::bitset<256> acSymbols;                          // those its Huffman table codes
};

// Everything the coefficient reader hands over; filled before any long jump can occur.
struct DecodedCoefficients
{
    std::vector<std::int16_t> coefficients;
    std::vector<ComponentShape> components;
    std::vector<int> componentIds; // in frame order
};

std::bitset<256> CodedSymbols(const JHUFF_TBL* table)
{
    std::bitset<256> symbols;
    if (!table) {
        return symbols;
    }
    int count = 0;
    for (int length = 1; length <= 16; ++length) {
        count += table->bits[length];
    }
    for (int i = 0; i < std::min(count, 256); ++i) {
        symbols.set(table->huffval[i]);
    }
    return symbols;
}

bool ReadCoefficients(std::span<const unsigned char> bytes, DecodedCoefficients& decoded,
                      JpegErrors& errors)
{
    jpeg_decompress_struct source{};
    source.err = &InstallErrors(errors)->manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&source);
        return false;
    }
    jpeg_create_decompress(&source);
    jpeg_mem_src(&source, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&source, TRUE);
    if (source.progressive_mode || source.arith_code || source.data_precision != 8) {
        std::snprintf(errors.message, sizeof errors.message,
                      "only sequential JPEG pictures of 8 bits with Huffman coding can carry an "
                      "embedded secret");
        jpeg_destroy_decompress(&source);
        return false;
    }
    // Measured before libjpeg allocates the coefficients of a picture a header may
    // claim to be any size.
    if (std::uint64_t{source.image_width} * source.image_height * source.num_components >
        MostSamples) {
        std::snprintf(errors.message, sizeof errors.message,
                      "the picture is too large to embed in");
        jpeg_destroy_decompress(&source);
        return false;
    }
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&source);
    std::size_t total = 0;
    for (int c = 0; c < source.num_components; ++c) {
        total += std::size_t{source.comp_info[c].height_in_blocks} *
                 source.comp_info[c].width_in_blocks * BlockSize;
    }
    if (total > MostSamples) {
        std::snprintf(errors.message, sizeof errors.message,
                      "the picture is too large to embed in");
        jpeg_destroy_decompress(&source);
        return false;
    }
    decoded.coefficients.resize(total);
    decoded.components.resize(static_cast<std::size_t>(source.num_components));
    std::size_t first = 0;
    for (int c = 0; c < source.num_components; ++c) {
        const jpeg_component_info& component = source.comp_info[c];
        ComponentShape& shape = decoded.components[static_cast<std::size_t>(c)];
        shape.first = first;
        shape.rows = component.height_in_blocks;
        shape.columns = component.width_in_blocks;
        for (int k = 0; k < BlockSize; ++k) {
            shape.quantisation[static_cast<std::size_t>(k)] =
                component.quant_table ? component.quant_table->quantval[k] : 1;
        }
        shape.acSymbols = CodedSymbols(source.ac_huff_tbl_ptrs[component.ac_tbl_no]);
        decoded.componentIds.push_back(component.component_id);
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY line = (*source.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&source), arrays[c], row, 1, FALSE);
            for (JDIMENSION column = 0; column < component.width_in_blocks; ++column) {
                std::copy_n(line[0][column], BlockSize,
                            decoded.coefficients.begin() +
                                static_cast<std::ptrdiff_t>(first + (row * shape.columns + column) *
                                                                        BlockSize));
            }
        }
        first += shape.rows * shape.columns * BlockSize;
    }
    jpeg_finish_decompress(&source);
    jpeg_destroy_decompress(&source);
    return true;
}

// Codes `coefficients` with the Huffman tables and restart interval of the JPEG in
// `bytes`; `output` then holds a whole JPEG stream that libjpeg allocated.
bool WriteCoefficients(std::span<const unsigned char> bytes,
                       const std::vector<std::int16_t>& coefficients, unsigned char*& output,
                       unsigned long& outputSize, JpegErrors& errors)
{
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    source.err = &InstallErrors(errors)->manager;
    target.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&target);
        jpeg_destroy_decompress(&source);
        return false;
    }
    jpeg_create_decompress(&source);
    jpeg_create_compress(&target);
    jpeg_mem_src(&source, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&source);
    std::size_t first = 0;
    for (int c = 0; c < source.num_components; ++c) {
        const jpeg_component_info& component = source.comp_info[c];
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY line = (*source.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&source), arrays[c], row, 1, TRUE);
            for (JDIMENSION column = 0; column < component.width_in_blocks; ++column) {
                const std::size_t at =
                    first + (std::size_t{row} * component.width_in_blocks + column) * BlockSize;
                std::copy_n(coefficients.begin() + static_cast<std::ptrdiff_t>(at), BlockSize,
                            line[0][column]);
            }
        }
        first += std::size_t{component.height_in_blocks} * component.width_in_blocks * BlockSize;
    }
    jpeg_mem_dest(&target, &output, &outputSize);
    jpeg_copy_critical_parameters(&source, &target);
    target.optimize_coding = FALSE;
    target.write_JFIF_header = FALSE;
    target.write_Adobe_marker = FALSE;
    target.restart_interval = source.restart_interval;
    auto copyTable = [&](JHUFF_TBL* from, JHUFF_TBL*& to) {
        if (!from) {
            return;
        }
        if (!to) {
            to = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&target));
        }
        std::copy(std::begin(from->bits), std::end(from->bits), std::begin(to->bits));
        std::copy(std::begin(from->huffval), std::end(from->huffval), std::begin(to->huffval));
    };
    for (int t = 0; t < NUM_HUFF_TBLS; ++t) {
        copyTable(source.dc_huff_tbl_ptrs[t], target.dc_huff_tbl_ptrs[t]);
        copyTable(source.ac_huff_tbl_ptrs[t], target.ac_huff_tbl_ptrs[t]);
    }
    for (int c = 0; c < source.num_components; ++c) {
        target.comp_info[c].dc_tbl_no = source.comp_info[c].dc_tbl_no;
        target.comp_info[c].ac_tbl_no = source.comp_info[c].ac_tbl_no;
    }
    jpeg_write_coefficients(&target, arrays);
    jpeg_finish_compress(&target);
    jpeg_destroy_compress(&target);
    jpeg_finish_decompress(&source);
    jpeg_destroy_decompress(&source);
    return true;
}

class JpegSamples final : public SampleCarrier
{
public:
    JpegSamples(std::vector<unsigned char> bytes, ScanBounds scan, DecodedCoefficients decoded)
        : m_bytes(std::move(bytes))
        , m_scan(scan)
        , m_decoded(std::move(decoded))
    {
        m_range = SampleRange{-LargestCoefficient, LargestCoefficient, true};
        for (std::size_t c = 0; c < m_decoded.components.size(); ++c) {
            const ComponentShape& shape = m_decoded.components[c];
            const std::size_t blocks = shape.rows * shape.columns;
            for (std::size_t block = 0; block < blocks; ++block) {
                const std::size_t base = shape.first + block * BlockSize;
                unsigned run = 0;
                for (int k = 1; k < BlockSize; ++k) {
                    const std::size_t at = base + static_cast<std::size_t>(ZigZag[k]);
                    const std::int16_t value = m_decoded.coefficients[at];
                    if (value == 0) {
                        ++run;
                        continue;
                    }
                    m_slots.push_back({static_cast<std::uint32_t>(at),
                                       static_cast<std::uint8_t>(run % 16),
                                       static_cast<std::uint8_t>(c)});
                    m_values.push_back(value);
                    run = 0;
                }
            }
        }
    }

    // UERD (Guo, Ni, Su, Shi 2015): a coefficient's quantisation step over the energy of
    // its block and, at a quarter, of the eight blocks around it.
    [[nodiscard]] std::vector<float> changeCosts() const override
    {
        std::vector<std::vector<float>> energies;
        for (const ComponentShape& shape : m_decoded.components) {
            std::vector<float> energy(shape.rows * shape.columns);
            for (std::size_t block = 0; block < energy.size(); ++block) {
                double sum = 0;
                for (int k = 1; k < BlockSize; ++k) {
                    const auto mode = static_cast<std::size_t>(k);
                    sum +=
                        std::abs(m_decoded.coefficients[shape.first + block * BlockSize + mode]) *
                        static_cast<double>(shape.quantisation[mode]);
                }
                energy[block] = static_cast<float>(sum);
            }
            energies.push_back(std::move(energy));
        }
        std::vector<float> costs(m_values.size());
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            const CoefficientSlot& slot = m_slots[i];
            const ComponentShape& shape = m_decoded.components[slot.component];
            const std::vector<float>& energy = energies[slot.component];
            const std::size_t offset = slot.coefficient - shape.first;
            const std::size_t block = offset / BlockSize;
            const std::size_t mode = offset % BlockSize;
            const auto row = static_cast<std::ptrdiff_t>(block / shape.columns);
            const auto column = static_cast<std::ptrdiff_t>(block % shape.columns);
            double around = 0;
            for (std::ptrdiff_t dy = -1; dy <= 1; ++dy) {
                for (std::ptrdiff_t dx = -1; dx <= 1; ++dx) {
                    const std::ptrdiff_t y = row + dy;
                    const std::ptrdiff_t x = column + dx;
                    if ((dy == 0 && dx == 0) || y < 0 || x < 0 ||
                        y >= static_cast<std::ptrdiff_t>(shape.rows) ||
                        x >= static_cast<std::ptrdiff_t>(shape.columns)) {
                        continue;
                    }
                    around += energy[static_cast<std::size_t>(y) * shape.columns +
                                     static_cast<std::size_t>(x)];
                }
            }
            costs[i] = static_cast<float>(shape.quantisation[mode] /
                                          (energy[block] + 0.25 * around + Flat));
        }
        return costs;
    }

    // A change is stored only when the carrier's Huffman table has a code for the
    // coefficient's new size after its zero run.
    [[nodiscard]] bool allowsStep(std::size_t index, int step) const override
    {
        const CoefficientSlot& slot = m_slots[index];
        const unsigned size = MagnitudeBits(m_values[index] + step);
        return m_decoded.components[slot.component].acSymbols.test((slot.run << 4) | size);
    }

    [[nodiscard]] Status writeTo(PosixFile& output) const override
    {
        std::vector<std::int16_t> coefficients = m_decoded.coefficients;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            coefficients[m_slots[i].coefficient] = static_cast<std::int16_t>(m_values[i]);
        }
        unsigned char* coded = nullptr;
        unsigned long codedSize = 0;
        JpegErrors errors;
        const bool written = WriteCoefficients(m_bytes, coefficients, coded, codedSize, errors);
        const std::span<const unsigned char> codedBytes(coded, written ? codedSize : 0);
        const auto codedScan = written ? FindScan(codedBytes) : std::nullopt;
        Status result;
        if (!codedScan) {
            result = std::unexpected(EngineError{
                ErrorKind::Refused, output.displayPath(),
                written ? "libjpeg wrote an unexpected stream" : errors.message, "Cannot write"});
        } else {
            auto part = [](const unsigned char* from, std::uint64_t count) {
                return std::span(reinterpret_cast<const char*>(from),
                                 static_cast<std::size_t>(count));
            };
            result = output.write(part(m_bytes.data(), m_scan.dataBegin));
            if (result) {
                result = output.write(
                    part(coded + codedScan->dataBegin, codedScan->dataEnd - codedScan->dataBegin));
            }
            if (result) {
                result = output.write(
                    part(m_bytes.data() + m_scan.dataEnd, m_bytes.size() - m_scan.dataEnd));
            }
        }
        std::free(coded);
        return result;
    }

private:
    std::vector<unsigned char> m_bytes;
    ScanBounds m_scan;
    DecodedCoefficients m_decoded;
    std::vector<CoefficientSlot> m_slots;
};

// The scan must code every component in frame order, so that the scan header of the
// carrier stays true for the data coded anew.
bool ScanCodesAllComponentsInOrder(std::span<const unsigned char> bytes, const ScanBounds& scan,
                                   const DecodedCoefficients& decoded)
{
    if (!Fits(bytes, scan.header + 4, 1)) {
        return false;
    }
    const std::uint64_t count = bytes[scan.header + 4];
    if (count != decoded.componentIds.size() || !Fits(bytes, scan.header + 5, 2 * count)) {
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        if (bytes[scan.header + 5 + 2 * i] != decoded.componentIds[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

Result<std::unique_ptr<SampleCarrier>> OpenJpegSamples(std::vector<unsigned char> bytes,
                                                       const std::string& shownPath)
{
    auto refuse = [&](std::string reason) -> Result<std::unique_ptr<SampleCarrier>> {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::move(reason), "Cannot embed in"});
    };
    const auto scan = FindScan(bytes);
    if (!scan) {
        return refuse("only a JPEG picture coded in one scan can carry an embedded secret");
    }
    DecodedCoefficients decoded;
    JpegErrors errors;
    if (!ReadCoefficients(bytes, decoded, errors)) {
        return refuse(std::string("the JPEG cannot be read: ") + errors.message);
    }
    if (!ScanCodesAllComponentsInOrder(bytes, *scan, decoded)) {
        return refuse("the JPEG's scan does not code its components in order");
    }
    return std::make_unique<JpegSamples>(std::move(bytes), *scan, std::move(decoded));
}

} // namespace zorvane::embed
