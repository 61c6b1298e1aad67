// SPDX-License-Identifier: MIT
// Writes the quantized DCT coefficients of a JPEG file to standard output, read
// through libjpeg's coefficient API so that nothing is decoded or rounded:
//
//   "ZJC1", u32 component count, then per component:
//   u32 rows of blocks, u32 columns of blocks, u16[64] quantization table,
//   i16[rows * columns * 64] coefficients, block by block in natural order.
//
// All numbers little-endian. The attacks in attacks.py read this.
// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>
// clang-format on

static void write_u32(uint32_t value)
{
    fwrite(&value, sizeof value, 1, stdout);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: jpeg_coefficients FILE.jpg > FILE.zjc\n");
        return 2;
    }
    FILE* input = fopen(argv[1], "rb");
    if (input == NULL) {
        perror(argv[1]);
        return 1;
    }
    struct jpeg_decompress_struct info;
    struct jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); // prints the error and exits
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, input);
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);

    fwrite("ZJC1", 1, 4, stdout);
    write_u32((uint32_t)info.num_components);
    for (int c = 0; c < info.num_components; ++c) {
        jpeg_component_info* component = &info.comp_info[c];
        const JDIMENSION rows = component->height_in_blocks;
        const JDIMENSION columns = component->width_in_blocks;
        write_u32(rows);
        write_u32(columns);
        uint16_t table[DCTSIZE2];
        for (int k = 0; k < DCTSIZE2; ++k) {
            table[k] = component->quant_table->quantval[k];
        }
        fwrite(table, sizeof table, 1, stdout);
        for (JDIMENSION row = 0; row < rows; ++row) {
            JBLOCKARRAY line =
                (*info.mem->access_virt_barray)((j_common_ptr)&info, arrays[c], row, 1, FALSE);
            fwrite(line[0], sizeof(JBLOCK), columns, stdout);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(input);
    return fflush(stdout) == 0 ? 0 : 1;
}
