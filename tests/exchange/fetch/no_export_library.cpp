// A stand-in helper library that lacks GetHtml3.
extern "C" int SomethingElse() { return 0; }
