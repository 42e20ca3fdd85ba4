// One-time set-up of the XML parser for the whole process. Start-up calls it
// before any worker runs; the layer also calls it itself before its first
// parse, so forgetting it costs nothing but a race at start.
#pragma once

namespace xml {

// Initialises libxml2, reads documents declared "gb2312" as GBK (stock names
// use characters outside GB2312) and refuses every external resource a
// document may name (entities, DTDs): answers and files are outside input.
void InitXmlLayer();

}  // namespace xml
