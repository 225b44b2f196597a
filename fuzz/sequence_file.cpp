// A sequence file as the sequence window's Recall and kvx2ctl's "sequence" read it
// (SequenceFile::decode, then SequenceFile::apply into a table and run options).
#include "model/sequences/SequenceFile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decoded = SequenceFile::decode(FuzzInput::bytes(data, size));
    const auto* content = std::get_if<SequenceFileContent>(&decoded);
    if (!content)
        return 0;
    if (content->steps.size() > 100)
        __builtin_trap();
    SequenceTable table;
    SequenceRunOptions options;
    SequenceFile::apply(*content, table, options);
    return 0;
}
