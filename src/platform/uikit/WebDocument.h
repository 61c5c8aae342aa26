#pragma once
// The model a WebView keeps of the document it shows. There is no web engine
// here: the document is read once into a flat list of what a reader sees (text
// of blocks, line breaks, pictures with the sizes the HTML writes down) and laid
// out with the kit's text metrics, so heights are the same on every machine.
//
// Layout, in points, at a given view width:
//   - the body has a margin of 8 on every side; text runs at the view width
//     less 16, in a font of 16 (headings h1-h6: 32, 24, 18.72, 16, 13.28, 10.72,
//     bold), lines 1.2 × the font size high (TextMetrics);
//   - blocks (p, div, h1-h6, ul, ol, li, table, tr, blockquote, ...) start a new
//     line; p, ul, ol and blockquote have a margin of 16 above and below, the
//     headings their usual em margins; margins between blocks collapse (the
//     larger counts), they do not collapse with the body's;
//   - <br> ends a line (a <br> on an empty line adds an empty line);
//   - a picture takes a line of its own, as high as its written height
//     ("height" attribute or "height:Npx" in its style); a picture whose height
//     is not written takes none;
//   - the text-size adjustment of the body ("NNN%") scales the text; left
//     alone (or "auto"), the text keeps its size.
// scrollHeight() is the content's height, rounded to a whole point.
//
// Scripts: the view runs no script of the document (script elements, event
// attributes). It understands the few statements the app's own pages send it
// (see evaluate()); a function the app adds to the document with a script
// element is kept by name and can then be called.
#include <map>
#include <string>
#include <vector>

class WebDocument {
public:
    WebDocument() = default;
    explicit WebDocument(const std::string& html);

    struct Picture {
        std::string src;
        double width = 0, height = 0;       // as written, then as scripts set them
        bool hasWidth = false, hasHeight = false;
    };
    std::vector<Picture>& pictures() { return pictures_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    // The frames (iframe elements) the document holds; each reports its own load.
    int frameCount() const { return frames_; }

    // The body's -webkit-text-size-adjust as a script set it ("" until then).
    const std::string& textSizeAdjust() const { return textSizeAdjust_; }
    // The content's height at this view width, margins included.
    double contentHeight(double viewWidth) const;
    long scrollHeight(double viewWidth) const;

    // Runs one of the statements the app's pages send; answers what the platform
    // answers (the value of the last expression as text), "" for anything else:
    //   document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= 'V'
    //   a script element added to the head whose text defines functions
    //     ("function NAME() {...}") — kept by name;
    //   NAME();  — a kept function; the one function body understood is the
    //     picture-width cap (every picture of document.images wider than
    //     "maxwidth=N" gets the width N, its height scaled alike);
    //   document.body.scrollHeight
    std::string evaluate(const std::string& script, double viewWidth);
    bool definesFunction(const std::string& name) const { return functions_.count(name) != 0; }

private:
    struct Item {
        enum class Kind { Text, Break, Block, Picture } kind;
        std::string text{};    // Text
        double fontSize = 16;  // Text
        bool bold = false;     // Text
        double margin = 0;     // Block: the margin at this boundary
        size_t picture = 0;    // Picture
    };
    void callFunction(const std::string& name);
    std::vector<Item> items_;
    std::vector<Picture> pictures_;
    int frames_ = 0;
    std::string textSizeAdjust_;
    std::map<std::string, std::string> functions_;
};
