// The platform's own POST picture, drawn when the boot flow asks for it.
#pragma once

// Asks the platform's picture service for its picture and position, draws
// a BMP picture there and hands the picture back. Without the service, or
// with a picture that is not a BMP file, nothing is drawn.
void ShowPlatformPicture();
