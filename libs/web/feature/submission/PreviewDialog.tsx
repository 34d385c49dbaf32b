// The return as PDF inside the application: the web view's own PDF viewer shows it; the export makes
// a fresh preview and saves it (the save dialog in the desktop shell, a download in the browser).
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from '@quorvanta/util';
import { previewDeclaration, type Preview } from '@quorvanta/feature/submission';
import { Button, ContentDialog } from '@quorvanta/design-system';
import { closeAllDialogs } from '@quorvanta/web-util';
import { base64ToBytes, downloadPDF } from '@quorvanta/web-util/desktop';

/** An address of the PDF for the viewer, released when the dialog closes. */
function usePdfAddress(data: string): string {
  const address = useMemo(
    () => URL.createObjectURL(new Blob([base64ToBytes(data)], { type: 'application/pdf' })),
    [data],
  );
  useEffect(() => () => URL.revokeObjectURL(address), [address]);
  return address;
}

export interface PreviewDialogProps {
  preview: Preview;
  year: number | undefined;
  onConfirm(): void;
}

export function PreviewDialog({ preview, year, onConfirm }: PreviewDialogProps) {
  const t = useTranslation().PreviewPDF;
  const address = usePdfAddress(preview.data);
  const [exporting, setExporting] = useState(false);
  const [exportFailed, setExportFailed] = useState(false);
  const exportPreview = async () => {
    setExporting(true);
    setExportFailed(false);
    try {
      const fresh = await previewDeclaration();
      await downloadPDF(fresh.data, fresh.filename);
    } catch {
      // The dialog stays open; the user may try again.
      setExportFailed(true);
    } finally {
      setExporting(false);
    }
  };
  return (
    <ContentDialog title={t.preview()} preventAccidentalClose autoFocus wide>
      <div className="qv-preview">
        {year !== undefined ? <p className="qv-preview__year">{t.taxDeclarationYear({ year })}</p> : null}
        <object className="qv-preview__pdf" type="application/pdf" data={address} aria-label={t.document()}>
          <a href={address} download={preview.filename}>
            {preview.filename}
          </a>
        </object>
        {exportFailed ? (
          <p className="qv-flow__error" role="alert">
            {t.exportFailed()}
          </p>
        ) : null}
        <div className="qv-flow__actions">
          <Button priority="tertiary" onClick={closeAllDialogs}>
            {t.close()}
          </Button>
          <Button priority="secondary" loading={exporting} onClick={() => void exportPreview()}>
            {t.exportPreview()}
          </Button>
          <Button
            onClick={() => {
              closeAllDialogs();
              onConfirm();
            }}
          >
            {t.confirmDeclarations()}
          </Button>
        </div>
      </div>
    </ContentDialog>
  );
}
