// The names that <windows.h> defines as macros (MessageBox -> MessageBoxW,
// GetProfileString -> GetProfileStringW, ...) and that this system uses for
// functions of its own. Including this header after the platform's headers
// removes them, so that our names mean our functions.
//
// Deliberately without an include guard: a file that includes <windows.h>
// after a header that included this one includes it again, and each inclusion
// removes the macros that the platform's headers have defined by then.
// Harmless where no platform header was included.

#undef MessageBox
#undef SetWindowText
#undef GetWindowText
#undef SetDlgItemText
#undef GetDlgItemText
#undef LoadBitmap
#undef LoadIcon
#undef DrawText
#undef GetProfileString
