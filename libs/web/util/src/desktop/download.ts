// Saving a generated file: through the save dialog in the desktop build, as a download in the browser.
import { isDesktopBuild } from './buildTarget';
import { base64ToBytes, saveDialog, writeBinaryFile } from './files';

const RELEASE_AFTER_MS = 7000;

/** `data` is a data address ("data:<type>;base64,<bytes>"). A cancelled dialog does nothing. */
export async function downloadFile(data: string, filename: string): Promise<void> {
  if (isDesktopBuild()) {
    const path = await saveDialog(filename);
    if (!path) return;
    await writeBinaryFile(path, base64ToBytes(data.slice(data.indexOf(',') + 1)));
    return;
  }
  const link = document.createElement('a');
  link.href = data;
  link.download = filename;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(data), RELEASE_AFTER_MS);
}

/** `data` is the PDF as Base64. */
export function downloadPDF(data: string, filename: string): Promise<void> {
  return downloadFile(`data:application/pdf;base64,${data}`, filename);
}
