/*
 * Looks up tagged comment blocks in a source text loaded on first use.
 */
#include "ui/AboutText.h"

#include "diag/CommentBlock.h"
#include "platform/System.h"

void AboutText::ReadCommentBlock(const std::string& tag)
{
    if (!sourceText_)
        sourceText_ = ReadSourceText(ExecutableDir() + "/" + fileName_);
    FindCommentBlock(*sourceText_, tag, lines_);
}
