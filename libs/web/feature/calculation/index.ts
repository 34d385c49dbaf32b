// The refund estimate and the calculation dialog.
import './calculation.css';

export * from './RefundAmount';
export * from './CalculationDialog';
export * from './useOpenCalculation';
